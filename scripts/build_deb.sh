#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package OUT/skyleap_<version>_<arch>.deb (OUT: build/deb) with debhelper, from
# a copy of the sources in OUT/skyleap-<version>/. The package build runs the tests that need no
# display, terminal or network, unless DEB_BUILD_OPTIONS holds nocheck.
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
out=$(realpath -m "${1:-$root/build/deb}")
# debian/changelog is kept by hand, one entry a release: it must name the project's version.
"$root/tests/package/versions_agree.sh" "$root" > /dev/null || {
  "$root/tests/package/versions_agree.sh" "$root" >&2
  exit 1
}
version=$(sed -n 's/^project(skyleap VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
source_dir=$out/skyleap-$version
rm -rf "$source_dir"
mkdir -p "$source_dir"
# What the package is built and tested from: the program, its tools, assets and tests, the
# documentation and the licence.
for part in CMakeLists.txt COPYING README.md cmake src tools tests assets docs desktop debian; do
  cp -a "$root/$part" "$source_dir/"
done
cd "$source_dir"
DEB_BUILD_OPTIONS="parallel=${JOBS:-6} noddebs ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -b
echo "Built $out/skyleap_${version}_$(dpkg --print-architecture).deb"
