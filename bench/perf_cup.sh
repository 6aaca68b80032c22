#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A whole headless cup with four players in which every one of the 120 jumps is flown: each
# "Ready..." is answered with a blank, so the jumper runs the in-run, flies untouched, lands
# and runs out (slowing rate 20, one frame per retrace). Every other screen takes a blank too;
# the blanks left over lead the final menu line, "8". Wall time, CPU time and peak memory.
# (bench/competition_bench.sh times the same cup with every jump given up at "Ready...".)
# Usage: bench/perf_cup.sh [path/to/skyleap] [repetitions]
set -euo pipefail
source "$(dirname "$0")/perf_common.sh"
binary="$(perf_binary "${1:-}")"
repetitions="${2:-5}"
need /usr/bin/time time

{ printf '1\n'; printf '%*s' 300 ''; printf '8\n'; } >"$work/keys"
for ((r = 1; r <= repetitions; r++)); do
  game_dir "$work/game" 0 0 0 0 0 20 "Team Hobrik" 4 Anna Bert Carl Dora
  status=0
  (cd "$work/game" && SKYLEAP_VIDEO=headless SKYLEAP_SEED="$r" SKYLEAP_KEYS="$work/keys" \
    SKYLEAP_SCREENLOG="$work/log" /usr/bin/time -v -o "$work/time.$r" "$binary" >/dev/null) ||
    status=$?
  [ "$status" -eq 0 ] || { echo "run $r: the game ended with exit code $status" >&2; exit 1; }
  jumps="$(grep -c 'Ready\.\.\.' "$work/log")"
  rm -f "$work/log"
  [ "$jumps" -eq 120 ] || { echo "run $r: $jumps jumps, not 120" >&2; exit 1; }
  wall_seconds "$work/time.$r" >>"$work/walls"
done

cat "$work"/time.* | awk -F': ' '/User time|System time/ {cpu += $2}
  /Maximum resident set size/ {if ($2 > peak) peak = $2} END {print cpu, peak}' >"$work/cpu"
awk -v r="$repetitions" -v cpu="$(cut -d' ' -f1 "$work/cpu")" -v peak="$(cut -d' ' -f2 "$work/cpu")" \
  '{wall += $1} END {printf "cup, four players, 120 jumps flown: %.3f s mean wall, %.3f s mean CPU over %d runs, peak RSS %d KiB\n", wall / r, cpu / r, r, peak}' \
  "$work/walls"
