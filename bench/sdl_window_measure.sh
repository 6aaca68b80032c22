#!/usr/bin/env bash
# The window under a private Xvfb: CPU used while the game idles at the main menu, and the
# rate and steadiness of the frames shown during a free-practice jump (SKYLEAP_FRAMELOG).
#
#   bench/sdl_window_measure.sh BUILD/skyleap [IDLE_SECONDS]
set -euo pipefail
binary=$(realpath "$1")
idle=${2:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'kill $game $xvfb 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$root/assets/." "$work/"

exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"

cd "$work"
SKYLEAP_VIDEO=sdl SKYLEAP_FRAMELOG="$work/frames.log" "$binary" >"$work/stdout" 2>"$work/stderr" &
game=$!
window=$(timeout 20 xdotool search --sync --name "Hobrik's Skyleap" | head -1)
sleep 3  # start-up and calibration done: the menu waits for a choice

ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks); start=$(date +%s.%N)
sleep "$idle"
after=$(ticks); end=$(date +%s.%N)
awk -v t=$((after - before)) -v hz="$hz" -v a="$start" -v b="$end" 'BEGIN {
  printf "idle at the main menu: %.2f s of CPU in %.1f s = %.2f%% of one core\n", t / hz, b - a, 100 * t / hz / (b - a) }'

# A jump: free practice, the first hill, take off a little after the start.
xdotool windowfocus --sync "$window" key --delay 150 3 Return space Return
sleep 2
xdotool key Return
sleep 1.2
xdotool key Up
sleep 8
kill -TERM "$game"
wait "$game" || true

awk '$2 == "graphics" { if (prev != "") { d = $1 - prev; n++; sum += d; sq += d * d
                              if (d > max) max = d; if (min == "" || d < min) min = d
                              if (d > 1.5 * 14286) late++ }
                         prev = $1; next }
     { prev = "" }
     END { if (n == 0) { print "no graphics frames logged"; exit 1 }
           mean = sum / n
           printf "graphics frames: %d intervals, mean %.0f us = %.2f Hz, sd %.0f us, min %d, max %d, %d late (>1.5 frames)\n",
                  n, mean, 1e6 / mean, sqrt(sq / n - mean * mean), min, max, late }' "$work/frames.log"
