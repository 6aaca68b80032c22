#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes docs/hills/hill00.png .. hill14.png: each hill as the game itself shows it at "Ready...",
# right after the hill set-up (sky colour and K-point line), from a free practice over all
# fifteen hills on the headless device.  Usage: tools/hillgen/snapshot_hills.sh BUILT_SKYLEAP
set -euo pipefail
binary=$(realpath "${1:?give the path of the built skyleap binary}")
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/assets/* "$work"/
mkdir "$work/snaps"

# Menu choice 3, tick every hill in the chooser, then start each jump and close it with Enter.
keys=$'3\n '
for _ in $(seq 14); do keys+='<down> '; done
keys+=$'\n'
for _ in $(seq 15); do keys+=$'\n\n'; done
printf '%s' "$keys" > "$work/keys"
(cd "$work" && SKYLEAP_VIDEO=headless SKYLEAP_SEED=1 SKYLEAP_KEYS=keys SKYLEAP_SNAPSHOTS=snaps \
  SKYLEAP_SCREENLOG=log "$binary" > /dev/null 2>&1) || true  # ends when the keys run out

# The screen log names every snapshot; the first fifteen showing "Ready..." are the hills in
# order (the sixteenth is the second round on hill 0, where the keys run out).
mapfile -t ready < <(awk '/^=== [0-9]+ /{n=$2; g=($3=="graphics")} g && /Ready\.\.\./{print n; g=0}' "$work/log")
[ "${#ready[@]}" -ge 15 ] || { echo "expected 15 Ready screens, found ${#ready[@]}" >&2; exit 1; }
mkdir -p "$root/docs/hills"
for hill in $(seq 0 14); do
  cp "$work/snaps/$(printf 'snapshot-%03d.png' "${ready[$hill]}")" "$root/docs/hills/$(printf 'hill%02d.png' "$hill")"
done
echo "wrote docs/hills/hill00.png .. hill14.png"
