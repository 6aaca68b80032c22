#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and play (with --test: also to test,
# with --deb: also to build its Debian package).
# As root it installs what is missing; otherwise it prints the exact command to run and stops.
set -euo pipefail
packages=(g++ cmake make pkg-config libgtest-dev libsdl2-dev libncurses-dev libpng-dev
  zlib1g-dev console-setup-linux)
# With --deb: what `make deb` builds the Debian package with.
deb_packages=(dpkg-dev debhelper)
if [ "${1:-}" = "--deb" ]; then
  packages+=("${deb_packages[@]}")
fi
if [ "${1:-}" = "--test" ]; then
  # The window and terminal devices are tested under Xvfb and tmux; clang's libFuzzer fuzzes
  # the loaders; strace injects the faults of the save tests; Google Benchmark times bench/;
  # the package is built and checked with lintian, desktop-file-validate and groff/man.
  packages+=(xvfb xdotool tmux imagemagick clang libclang-rt-14-dev strace libbenchmark-dev
    "${deb_packages[@]}" lintian desktop-file-utils groff-base man-db)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
command="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Some packages are missing. Run as root:"
  echo "  apt-get update && $command"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$command
