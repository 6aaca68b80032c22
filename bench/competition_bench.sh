#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Wall time and peak memory of a whole headless cup with four players and of a whole team
# competition, each run by the real binary from a key script (every jump given up at "Ready...").
# Usage: bench/competition_bench.sh [path/to/skyleap] [repetitions]
set -euo pipefail
source "$(dirname "$0")/perf_common.sh"
binary="$(perf_binary "${1:-}")"
repetitions="${2:-5}"
need /usr/bin/time time

# One player's jump given up at "Ready...", then the key for "Press a key...".
jump='<esc> '

repeat() {  # repeat TEXT COUNT
  local out=""
  for ((i = 0; i < $2; i++)); do out+="$1"; done
  printf '%s' "$out"
}

cup_keys() {
  local round event
  round="$(repeat "$jump" 4) "            # four jumps and the scoreboard
  event="$round$round "                   # two rounds and the situation
  printf '1\n%s' "$(repeat "$event" 14)"
  printf '%s%s' "$round$round" ' '        # event 15: the final results
  printf ' '                              # the season statistics
  printf '8\n'
}

team_keys() {
  local step event
  step="$jump "                           # a member's jump and the team results
  event="$(repeat "$step" 8) "            # eight member steps and the standings
  printf '2\n\n '                          # keep the team name, leave the line-up
  repeat "$event" 6
  printf '8\n'
}

prepare() {  # prepare DIR
  game_dir "$1" 0 0 0 0 0 20 "Team Hobrik" 4 Anna Bert Carl Dora
}

# One run with the screen log first: the key script must carry the competition to its final
# screen, or the figures would measure something shorter.
check_reaches() {  # check_reaches KEY-SCRIPT-FUNCTION TEXT
  local dir="$work/check"
  prepare "$dir"
  "$1" >"$dir/keys"
  (cd "$dir" && SKYLEAP_VIDEO=headless SKYLEAP_SEED=7 SKYLEAP_KEYS="$dir/keys" \
    SKYLEAP_SCREENLOG="$dir/log" "$binary" >/dev/null)
  grep -q "$2" "$dir/log" || { echo "$1 never reached \"$2\"" >&2; exit 1; }
}

measure() {  # measure NAME KEY-SCRIPT-FUNCTION
  local name="$1" dir="$work/run" total=0 peak=0
  for ((r = 1; r <= repetitions; r++)); do
    prepare "$dir"
    "$2" >"$dir/keys"
    (cd "$dir" && SKYLEAP_VIDEO=headless SKYLEAP_SEED=7 SKYLEAP_KEYS="$dir/keys" \
      /usr/bin/time -v -o "$dir/time" "$binary" >/dev/null) || {
      status=$?
      echo "$name: the game ended with exit code $status" >&2
      exit 1
    }
    local wall rss
    wall="$(wall_seconds "$dir/time")"
    rss="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$dir/time")"
    total="$(awk -v a="$total" -v b="$wall" 'BEGIN {print a + b}')"
    [ "$rss" -gt "$peak" ] && peak="$rss"
  done
  awk -v n="$name" -v t="$total" -v r="$repetitions" -v p="$peak" \
    'BEGIN {printf "%-36s %8.3f s mean wall time over %d runs, peak RSS %d KiB\n", n, t / r, r, p}'
}

check_reaches cup_keys "+++ THE FINAL RESULTS +++"
check_reaches team_keys "=== FINAL RESULTS OF THE TEAM COMPETITION ==="
measure "cup, four players, 15 events" cup_keys
measure "team competition, 6 events" team_keys
