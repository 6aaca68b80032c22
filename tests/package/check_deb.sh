#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package into OUT_DIR and checks it as a Debian player meets it: lintian,
# the menu entry, the AppStream metainfo, the icons, the manual page, then the package unpacked
# into a scratch root playing headless there with HOME in a scratch directory (the game
# directory tests and the autopkgtest's session, run on the packaged program), and the
# autopkgtest itself where autopkgtest is installed. Exits 77 (skipped) when the packaging
# tools are missing.
# Usage: check_deb.sh SOURCE_DIR OUT_DIR GAME_DIRECTORY_TEST_PROGRAM
set -euo pipefail
source_dir=$1 out=$2 directory_test=$3
for tool in dpkg-buildpackage dh lintian desktop-file-validate appstreamcli groff man; do
  if ! command -v "$tool" > /dev/null; then
    echo "skipped: $tool is not installed (scripts/setup.sh --test installs it)"
    exit 77
  fi
done
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

mkdir -p "$out"
if ! "$source_dir/scripts/build_deb.sh" "$out" > "$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log"
  echo "FAILED: the package does not build (log: $out/build.log)"
  exit 1
fi
deb=$(tail -n 1 "$out/build.log" | sed -n 's/^Built //p')
echo "built $deb"

lintian --allow-root --pedantic --info --fail-on error,warning,info,pedantic "$deb" || fail "lintian reports a tag"

root=$out/root
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
[ -x "$root/usr/games/skyleap" ] || fail "no program in /usr/games"
[ -f "$root/usr/share/games/skyleap/hill00.pcx" ] || fail "no hill pictures in /usr/share/games/skyleap"
guide=$root/usr/share/doc/skyleap/PLAYING.md
if [ ! -f "$guide" ]; then
  fail "no player's guide in /usr/share/doc/skyleap"
elif grep -nE '`make |build/|[a-z_]+\.sh\b|cmake|assets/' "$guide"; then
  fail "the installed player's guide speaks to developers (the lines above belong in README or HACKING)"
fi
head -n 1 "$root/usr/share/doc/skyleap/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"

desktop=$root/usr/share/applications/skyleap.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
grep -qx 'Categories=Game;SportsGame;' "$desktop" || fail "the menu entry is not a sports game"
grep -qx 'Terminal=false' "$desktop" || fail "the menu entry asks for a terminal"
grep -qx 'Exec=/usr/games/skyleap' "$desktop" || fail "the menu entry does not start /usr/games/skyleap"

# The one tag kept: the ID is the plain name "skyleap", since the project has no domain of its
# own for a reverse-DNS one, and it claims none that someone else holds.
kept_metainfo_tags='cid-desktopapp-is-not-rdns'
metainfo=$root/usr/share/metainfo/skyleap.metainfo.xml
if [ ! -f "$metainfo" ]; then
  fail "no AppStream metainfo in /usr/share/metainfo"
else
  validation=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1 || true)
  unexpected=$(printf '%s\n' "$validation" | awk '/^[EWIP]: / {print $3}' | grep -vxF "$kept_metainfo_tags" || true)
  [ -z "$unexpected" ] || fail "appstreamcli validate --pedantic reports: $validation"
  grep -q '<launchable type="desktop-id">skyleap.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch the menu entry"
  for image in $(grep -o '<image>[^<]*</image>' "$metainfo" | sed 's|<image>.*/\([^/]*\)</image>|\1|'); do
    [ -f "$root/usr/share/doc/skyleap/screens/$image" ] || fail "the metainfo shows $image, which docs/screens lacks"
  done
fi

# An icon's size, from its PNG header (width and height, big-endian, at byte 16).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/skyleap.png
  [ -f "$icon" ] && [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "no ${size}x${size} icon"
done

page=$root/usr/share/man/man6/skyleap.6.gz
warnings=$( { zcat "$page" | groff -man -ww -z; MANWIDTH=80 man --warnings -l "$page" > /dev/null; } 2>&1) &&
  [ -z "$warnings" ] || fail "the manual page warns: $warnings"

if ! played=$(SKYLEAP_PACKAGE_ROOT=$root "$directory_test" --gtest_filter='*Packaged*' 2>&1); then
  printf '%s\n' "$played"
  fail "the unpacked package does not play as it should"
elif ! grep -q '^\[       OK \] .*Packaged' <<< "$played"; then
  fail "no test ran the packaged program"
fi
# The autopkgtest's session, on the unpacked program; then the autopkgtest itself, which
# installs the package on this machine, so only where autopkgtest is installed and as root.
session=$out/session
rm -rf "$session" && mkdir -p "$session"
SKYLEAP_PROGRAM=$root/usr/games/skyleap AUTOPKGTEST_TMP=$session "$source_dir/debian/tests/play-headless" ||
  fail "the autopkgtest's session does not save its record with the unpacked package"
if ! command -v autopkgtest > /dev/null; then
  echo "skipped: autopkgtest is not installed, so the package's autopkgtest did not run under it"
elif [ "$(id -u)" -ne 0 ]; then
  echo "skipped: autopkgtest -- null installs the package, which needs root"
else
  autopkgtest --no-built-binaries "$deb" "$(dirname "$deb")/skyleap-$(dpkg-deb -f "$deb" Version)/" -- null ||
    fail "the autopkgtest fails on the installed package"
fi
exit $failed
