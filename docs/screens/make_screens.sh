#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Makes the screenshots of docs/PLAYING.md: the graphics screens of two practice jumps from the
# headless device's PNG snapshots, and the text screens (and one frame in mid-flight) from the
# window's own screenshot key, F12, with the game in a private Xvfb driven by xdotool.
# Graphics screens are scaled to 640x400 like the text screens (ImageMagick's convert).
# Usage: docs/screens/make_screens.sh [path/to/skyleap]
set -euo pipefail
screens="$(cd "$(dirname "$0")" && pwd)"
source "$screens/../../bench/perf_common.sh"
binary="$(perf_binary "${1:-}")"
need convert imagemagick

double() { convert "$1" -scale 200% "$2"; }

# Five presses of Right after the edge, the telemark late: about 124 m on Helsinki.
good_jump=" <wait 43><up><wait 15>$(printf '<wait 1><right>%.0s' 1 2 3 4 5)<wait 118>t"

headless() {  # headless KEYS: free practice runs; the PNG snapshots land in $work/snaps
  game_dir "$work/headless" 1 0 0 0 1 20 "Team Hobrik" 1 Hobrik
  rm -rf "$work/snaps" && mkdir "$work/snaps"
  printf '%b' "$1" >"$work/keys"
  (cd "$work/headless" && SKYLEAP_VIDEO=headless SKYLEAP_SEED=3 SKYLEAP_KEYS="$work/keys" \
    SKYLEAP_SCREENLOG="$work/screens.log" SKYLEAP_SNAPSHOTS="$work/snaps" "$binary" >/dev/null)
}
headless "3\n\n${good_jump}<esc>8\n"
double "$work/snaps/snapshot-003.png" "$screens/jump-ready.png"
double "$work/snaps/snapshot-004.png" "$screens/jump-landed.png"
headless "3\n\n <wait 43><up><esc>8\n"  # no landing key at all
double "$work/snaps/snapshot-004.png" "$screens/jump-no-landing.png"

start_xvfb
game_dir "$work/game" 0 1 0 0 1 20 "Team Hobrik" 1 Hobrik
# No pictures folder and no window settings of the player's: F12 saves into the game directory.
mkdir -p "$work/xdg"
start_window "$binary" SKYLEAP_SEED=5 XDG_CONFIG_HOME="$work/xdg" HOME="$work"

# step PAUSE KEY...: the keys, then a pause for the screen they lead to.
step() {
  local pause="$1"
  shift
  xdotool windowfocus --sync "$WINDOW" key --delay 80 "$@"
  sleep "$pause"
}
shot() {  # shot NAME: F12, and the screenshot moved to docs/screens/NAME.png
  local taken="$work/game/skyleap-001.png"  # each is moved away, so the name comes back
  step 0.5 F12
  [ -f "$taken" ] || { echo "no screenshot for $1: $(cat "$work/stderr")" >&2; exit 1; }
  if [ "$(identify -format %w "$taken")" -eq 320 ]; then double "$taken" "$screens/$1.png"; else mv "$taken" "$screens/$1.png"; fi
  rm -f "$taken"
}
type_line() { xdotool windowfocus --sync "$WINDOW" type --delay 80 "$1"; step 0.4 Return; }

sleep 1
step 0.3 4 Return
type_line Anna
shot player-entry
type_line Bert
type_line Carl
type_line Dora
shot main-menu
step 0.5 5 Return
shot settings
step 0.5 Return
step 0.5 6 Return
shot hall-of-fame
step 0.5 space
step 0.5 3 Return
step 0.2 space Down Down Down space Down
shot practice-chooser
step 0.5 Escape

# One practice jump in the window, caught in mid-flight (about 1.1 s after the start key).
step 1.5 3 Return Return
step 0.6 space
step 0.5 Up
shot jump-flight
sleep 8
step 0.5 Escape

# The cup: round 1 flown (a take-off and a late landing key), round 2 given up at "Ready...".
step 1.5 1 Return
for player in 1 2 3 4; do
  step 0.62 space
  step 0.25 Up
  step 0.9 Right Right Right Right
  step 8 t
  step 1.5 space
done
shot cup-scoreboard
step 1.5 space
for player in 1 2 3 4; do
  step 0.5 Escape
  step 1.5 space
done
step 0.5 space
shot cup-situation
step 0.5 t
shot season-stats
step 0.5 Escape
shot cup-quit-prompt
step 0.5 y Return

# The team competition: the name screen, the line-up, one member's results, then F10.
step 0.5 2 Return
shot team-name
step 0.5 Return
shot team-lineup
step 1.5 space
step 0.5 Escape
step 1.5 space
shot team-results
step 0.5 F10
step 0.5 8 Return
wait_for_end
ls "$screens"/*.png
