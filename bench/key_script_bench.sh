#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Peak memory of a headless run with a short key script and with a 100 MB one (the game reads
# only what it uses), and the CPU time of a run whose key is held by <wait 4000000000>.
# Usage: bench/key_script_bench.sh [skyleap binary, Release]
set -euo pipefail
source "$(dirname "$0")/perf_common.sh"
binary="$(perf_binary "${1:-}")"
need /usr/bin/time time
cp "$bench_dir"/../assets/* "$work/"
cd "$work"
printf '8\n' > short.keys
{ printf '8\n'; head -c $((100 * 1024 * 1024)) /dev/zero | tr '\0' 'x'; } > long.keys
printf '<wait 4000000000>8\n' > wait.keys
for keys in short long wait; do
  SKYLEAP_VIDEO=headless SKYLEAP_KEYS=$keys.keys /usr/bin/time -f "$keys script: %M KB peak RSS, %U s user, %S s system" \
    "$binary" > /dev/null
done
