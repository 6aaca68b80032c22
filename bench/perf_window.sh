#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real game in the SDL window under a private Xvfb, driven with xdotool: CPU use while it
# idles at the main menu, CPU use during a free-practice jump on hill 1, and the pacing of the
# frames the window showed in that jump (from SKYLEAP_FRAMELOG). The slowing rate is 20, the
# value the calibration chooses on a fast machine.
# Usage: bench/perf_window.sh [path/to/skyleap] [idle seconds]
set -euo pipefail
source "$(dirname "$0")/perf_common.sh"
binary="$(perf_binary "${1:-}")"
idle_seconds="${2:-30}"

# CPU nanoseconds of every thread of process $1 (threads that ended are not counted).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {printf "%d\n", s}'; }
now_ns() { local t="${EPOCHREALTIME/[.,]/}"; echo $((10#$t * 1000)); }
# percent CPU-NS-BEFORE CPU-NS-AFTER WALL-NS
percent() { awk -v a="$1" -v b="$2" -v w="$3" 'BEGIN {printf "%.2f", 100 * (b - a) / w}'; }

start_xvfb
game_dir "$work/game" 0 1 0 0 1 20 "Team Hobrik" 1 Hobrik
start_window "$binary" SKYLEAP_FRAMELOG="$work/frames"
game=$GAME_PID
keys() { xdotool windowfocus --sync "$WINDOW" key --delay 60 "$@"; }

sleep 2  # the menu is drawn; from here on the game only waits for a line
before="$(cpu_ns "$game")" xbefore="$(cpu_ns "$XVFB_PID")" start="$(now_ns)"
sleep "$idle_seconds"
after="$(cpu_ns "$game")" xafter="$(cpu_ns "$XVFB_PID")" end="$(now_ns)"
echo "idle at the main menu for ${idle_seconds} s: $(percent "$before" "$after" $((end - start)))% of one core" \
  "(Xvfb: $(percent "$xbefore" "$xafter" $((end - start)))%)"

# Free practice on the cursor hill (1): the jump started, the take-off key given on the
# in-run. The frame loop of this jump lasts about 1.7 s; its CPU and its frames are taken from
# 0.05 s to 1.65 s after the start key.
keys 3 Return Return
opened="$(now_ns)"
sleep 1.5  # "Ready..." is up
keys space
pressed="$(now_ns)"
sleep 0.05
before="$(cpu_ns "$game")" xbefore="$(cpu_ns "$XVFB_PID")" start="$(now_ns)"
sleep 0.65
keys Up
sleep 0.95
after="$(cpu_ns "$game")" xafter="$(cpu_ns "$XVFB_PID")" end="$(now_ns)"
echo "during the jump's frame loop ($(((end - start) / 1000000)) ms): $(percent "$before" "$after" $((end - start)))% of one core" \
  "(Xvfb: $(percent "$xbefore" "$xafter" $((end - start)))%)"
sleep 8  # the landing, the judges, the run-out, then "Press a key..."
keys Escape
sleep 0.5
keys 8 Return
wait_for_end
[ -z "${PERF_KEEP_FRAMELOG:-}" ] || cp "$work/frames" "$PERF_KEEP_FRAMELOG"

# The log's lines are "MICROSECONDS graphics|text". The graphics screen shows a frame at every
# retrace; the jump's screen is the one long run of graphics frames in the log, and the start
# key came (pressed - opened) after its first frame.
awk -v key=$(((pressed - opened) / 1000)) '{t[NR] = $1; g[NR] = ($2 == "graphics")} END {
  best = 0; first = 1
  for (i = 2; i <= NR + 1; i++) {
    if (i <= NR && g[i] && g[i - 1] && t[i] - t[i - 1] < 100000) continue
    if (i - first > best) {best = i - first; from = first; to = i - 1}
    first = i
  }
  for (i = from + 1; i <= to; i++) {
    if (t[i - 1] - t[from] >= key + 50000 && t[i] - t[from] <= key + 1650000) print (t[i] - t[i - 1]) / 1000
  }
}' "$work/frames" | sort -n | awk '{d[NR] = $1} END {
  if (NR < 10) {print "frame pacing: too few frames in the log"; exit 1}
  printf "frame pacing in the jump: %d intervals, median %.2f ms, 99th percentile %.2f ms, min %.2f ms, max %.2f ms\n",
    NR, d[int((NR + 1) / 2)], d[int(NR * 0.99 + 0.5)], d[1], d[NR]
}'
