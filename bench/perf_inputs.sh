#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Gigantic input files: peak memory and wall time of a headless run that meets a data file or
# a driver file of gigabytes, against a short run with the supplied files. The big files are
# sparse (a hole after their bytes), so they take no room on disk; the game reads them as NULs.
# Usage: bench/perf_inputs.sh [path/to/skyleap] [gigabytes of the topten file]
set -euo pipefail
source "$(dirname "$0")/perf_common.sh"
binary="$(perf_binary "${1:-}")"
gigabytes="${2:-1}"
need /usr/bin/time time
need truncate coreutils

export SKYLEAP_VIDEO=headless SKYLEAP_SEED=1 SKYLEAP_KEYS="$work/keys" SKYLEAP_SCREENLOG=
printf '8\n' >"$work/keys"  # the main menu's exit, which saves

# measure WHAT EXPECTED-EXIT-CODE [GAME-ARGUMENTS...]: runs the game in $work/game once (the
# page cache then holds what it reads) and reports the second run.
measure() {
  local what="$1" expected="$2" status
  shift 2
  local files=("$work/game/topten.hob" "$work/game/config.hob" "$work/game/VGA256.BGI" "$work/game/hill00.pcx")
  cp -p "${files[@]}" "$work/keep/"
  for _ in warm measured; do
    cp -p "$work/keep/"* "$work/game/"
    status=0
    (cd "$work/game" && /usr/bin/time -v -o "$work/time" "$binary" "$@" >"$work/stdout" 2>&1) || status=$?
    [ "$status" -eq "$expected" ] || {
      echo "$what: exit code $status, not $expected: $(tail -3 "$work/stdout")" >&2
      exit 1
    }
  done
  local rss
  rss="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")"
  printf '%-58s exit %3d  %8.3f s wall  peak RSS %6.1f MB\n' "$what" "$status" "$(wall_seconds "$work/time")" \
    "$(awk -v k="$rss" 'BEGIN {print k / 1024}')"
}

fresh() {  # the supplied files, slowing rate 20 (no calibration unless -l asks for it)
  game_dir "$work/game" 0 0 0 0 0 20 "Team Hobrik" 1 Hobrik
  mkdir -p "$work/keep"
  rm -f "$work/keep/"*
}
size=$((gigabytes << 30))

fresh
measure "short run, the supplied files" 0

fresh
truncate -s "$size" "$work/game/topten.hob"
measure "topten.hob with a hole after its 75 lines (${gigabytes} GB)" 0

fresh
{ printf 'Jumper'; } >"$work/game/topten.hob"
truncate -s "$size" "$work/game/topten.hob"
measure "topten.hob whose first line is ${gigabytes} GB long" 0

fresh
truncate -s $((2 << 30)) "$work/game/VGA256.BGI"
measure "VGA256.BGI of 2 GB (refused; -l enters graphics)" 1 -l

fresh
measure "the same run with the right VGA256.BGI" 0 -l

# Free practice on hill 0: the jump given up at "Ready...", then the exit.
printf '3\n \n<esc><esc>8\n' >"$work/keys"
fresh
truncate -s $((2 << 30)) "$work/game/hill00.pcx"
measure "hill00.pcx of 2 GB (its first 12,000 bytes shown)" 0

fresh
measure "the same practice jump with the right hill00.pcx" 0
