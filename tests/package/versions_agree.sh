#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The project's version (CMakeLists.txt) is the top entry of debian/changelog and the newest
# release of the AppStream metainfo, so a new version cannot ship under the old one's notes.
# Usage: versions_agree.sh SOURCE_DIR
set -euo pipefail
root=$1
project=$(sed -n 's/^project(skyleap VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
changelog=$(sed -n '1s/^skyleap (\([^)]*\)) .*/\1/p' "$root/debian/changelog")
metainfo=$(grep -m 1 -o '<release version="[^"]*"' "$root/desktop/skyleap.metainfo.xml.in" | cut -d'"' -f2 || true)
failed=0
[ -n "$project" ] || { echo "no project version in $root/CMakeLists.txt"; failed=1; }
if [ "$changelog" != "$project" ]; then
  echo "debian/changelog's top entry is '$changelog', the project's version '$project': add an entry"
  failed=1
fi
if [ "$metainfo" != "$project" ]; then
  echo "the metainfo's newest release is '$metainfo', the project's version '$project': add a release"
  failed=1
fi
[ $failed = 0 ] && echo "version $project in CMakeLists.txt, debian/changelog and the metainfo"
exit $failed
