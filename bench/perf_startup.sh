#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Start-up to the main menu on the headless device: the process started, the data files read,
# no speed calibration (slowing rate 20 in config.hob), the menu drawn and waited on; the empty
# key script then ends the run (exit code 255, nothing saved). Wall time per run over many runs,
# and the peak memory of one.
# Usage: bench/perf_startup.sh [path/to/skyleap] [runs]
set -euo pipefail
source "$(dirname "$0")/perf_common.sh"
binary="$(perf_binary "${1:-}")"
runs="${2:-200}"
need /usr/bin/time time

game_dir "$work/game" 0 1 0 0 1 20 "Team Hobrik" 1 Hobrik
: >"$work/keys"
export SKYLEAP_VIDEO=headless SKYLEAP_SEED=1 SKYLEAP_KEYS="$work/keys"
cd "$work/game"

run_once() {
  local status=0
  "$@" "$binary" >/dev/null 2>&1 || status=$?
  [ "$status" -eq 255 ] || { echo "the game ended with exit code $status, not 255" >&2; exit 1; }
}

# time_runs COMMAND...: microseconds of each of $runs runs, one a line.
time_runs() {
  local start end
  for ((i = 0; i < runs; i++)); do
    start="${EPOCHREALTIME/[.,]/}"
    "$@"
    end="${EPOCHREALTIME/[.,]/}"
    echo $((10#$end - 10#$start))
  done
}

run_once  # warm the page cache
time_runs run_once >"$work/times"
time_runs /bin/true >"$work/baseline"
run_once /usr/bin/time -v -o "$work/time"
rss="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")"

summary() {  # summary WHAT FILE
  sort -n "$2" | awk -v what="$1" '{t[NR] = $1; sum += $1}
    END {printf "%-44s median %6.2f ms, mean %6.2f ms, 95th percentile %6.2f ms over %d runs\n",
      what, t[int((NR + 1) / 2)] / 1000, sum / NR / 1000, t[int(NR * 0.95)] / 1000, NR}'
}
summary "start-up to the main menu, no calibration:" "$work/times"
summary "baseline: /bin/true started the same way:" "$work/baseline"
echo "peak RSS of the start-up: $rss KiB"
