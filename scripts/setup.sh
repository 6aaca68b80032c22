#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages the game needs to build and play (with --web: also to build the
# browser game; with --deb: also to build its Debian package; with --cross: also to build the
# flight table for arm64 and i386 and run it under qemu; with --test: also to test, the
# browser test's npm package included).
# As root it installs what is missing; otherwise it prints the exact command to run and stops.
set -euo pipefail
mode="${1:-}"
# xfonts-base: the X fonts SDL's message box (the window's quit question) is written in.
packages=(g++ cmake make pkg-config libgtest-dev libsdl2-dev libncurses-dev libpng-dev
  zlib1g-dev console-setup-linux xfonts-base)
# With --deb: what `make deb` builds the Debian package with, its tests included, and checks
# its AppStream metainfo with.
deb_packages=(dpkg-dev debhelper libx11-dev appstream)
if [ "$mode" = "--deb" ]; then
  packages+=("${deb_packages[@]}")
fi
# With --cross: Debian's cross compilers and qemu's user mode, for `make cross`.
cross_packages=(g++-aarch64-linux-gnu g++-i686-linux-gnu qemu-user)
if [ "$mode" = "--cross" ]; then
  packages+=("${cross_packages[@]}")
fi
if [ "$mode" = "--web" ] || [ "$mode" = "--test" ]; then
  # Emscripten compiles the browser game; its own tools and the page's server run on node.
  packages+=(emscripten nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
if [ "$mode" = "--test" ]; then
  # The window and terminal devices are tested under Xvfb (with openbox where a window
  # manager's part matters: full screen, the window's place) and tmux, the page in Chromium;
  # clang's libFuzzer fuzzes the loaders; strace
  # injects the faults of the save tests; Google Benchmark times bench/; the package is built
  # and checked with lintian, desktop-file-validate, appstreamcli and groff/man; the flight
  # table is cross-built for arm64 and i386 and run under qemu; clang-format checks the code's
  # layout.
  packages+=(xvfb openbox xdotool libx11-dev libxtst-dev tmux imagemagick clang clang-format
    libclang-rt-14-dev strace libbenchmark-dev "${deb_packages[@]}" lintian desktop-file-utils
    groff-base man-db chromium "${cross_packages[@]}")
fi

# The browser test drives Debian's Chromium with the npm package playwright-core (no browser
# download), installed into build/npm.
npm_dir="$(dirname "$0")/../build/npm"
install_npm_packages() {
  [ "$mode" = "--test" ] || return 0
  [ -f "$npm_dir/node_modules/playwright-core/package.json" ] && return 0
  mkdir -p "$npm_dir"
  npm install --prefix "$npm_dir" --no-audit --no-fund --loglevel=error playwright-core@1.66.1
}
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  install_npm_packages
  exit 0
fi
command="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Some packages are missing. Run as root:"
  echo "  apt-get update && $command"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$command
install_npm_packages
