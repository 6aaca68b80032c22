#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Wall time and CPU of a headless run that waits 700 retraces (10 s of the 70 Hz display) at the
# main menu, in virtual time and on the wall clock (SKYLEAP_REALTIME=1, as the window and the
# terminal run). The key script is one trailing `<wait 700>`: its time passes, then the used-up
# script ends the run (exit code 255).
# Usage: bench/wait_bench.sh [path/to/skyleap]
set -euo pipefail
source "$(dirname "$0")/perf_common.sh"
binary="$(perf_binary "${1:-}")"
need /usr/bin/time time

cp -r "$bench_dir/../assets"/. "$work/"
printf '<wait 700>' > "$work/keys"

measure() {  # measure LABEL REALTIME
  (cd "$work" && SKYLEAP_VIDEO=headless SKYLEAP_KEYS="$work/keys" SKYLEAP_SEED=1 \
    SKYLEAP_REALTIME="$2" /usr/bin/time -f "$1: %e s wall, %U s user, %S s system, %P CPU" \
    "$binary" > /dev/null) 2>&1 | tail -1 || true
}

measure "virtual time" 0
measure "real time   " 1
