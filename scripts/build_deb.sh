#!/usr/bin/env bash
# Builds the Debian package OUT/skyleap_<version>_<arch>.deb (OUT: build/deb) with debhelper, from
# a copy of the sources in OUT/skyleap-<version>/. Its debian/changelog is written here from the
# project's version in CMakeLists.txt, so the version is kept in one place.
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
out=$(realpath -m "${1:-$root/build/deb}")
version=$(sed -n 's/^project(skyleap VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
if [ -z "$version" ]; then
  echo "build_deb.sh: no project version in $root/CMakeLists.txt" >&2
  exit 1
fi
source_dir=$out/skyleap-$version
rm -rf "$source_dir"
mkdir -p "$source_dir"
# What the package is built from: the program, its tools and assets, the documentation.
for part in CMakeLists.txt README.md cmake src tools assets docs desktop debian; do
  cp -a "$root/$part" "$source_dir/"
done
# The entry dates from the last commit, so the same sources give the same package.
date=$(git -C "$root" log -1 --format=%aD 2>/dev/null || date -R)
maintainer=$(sed -n 's/^Maintainer: //p' "$root/debian/control")
cat > "$source_dir/debian/changelog" <<CHANGELOG
skyleap ($version) unstable; urgency=medium

  * Hobrik's Skyleap $version, built from the project's sources.

 -- $maintainer  $date
CHANGELOG
cd "$source_dir"
DEB_BUILD_OPTIONS="parallel=${JOBS:-6} nocheck noddebs" dpkg-buildpackage -us -uc -b
echo "Built $out/skyleap_${version}_$(dpkg --print-architecture).deb"
