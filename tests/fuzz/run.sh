#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the fuzz programs of a fuzz build, every one listed in tests/fuzz/targets.txt: first every
# input that once went wrong (tests/fuzz/regressions/<target>/), then each target for SECONDS
# on a corpus seeded from assets/ and tests/fuzz/seeds/, all targets at once. Fails on any
# crash, failed check, or allocation of more than 256 MB (an input read whole).
#   tests/fuzz/run.sh BUILD_DIR SECONDS [WORKERS_PER_TARGET]
set -euo pipefail
build=$(cd "$1" && pwd)  # the programs work in a scratch directory of their own
seconds=$2
workers=${3:-1}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
targets=()
declare -A max_len seed_assets
while read -r name _ longest assets; do
  case $name in '' | '#'*) continue ;; esac
  targets+=("$name")
  max_len[$name]=$longest
  seed_assets[$name]=$assets
done < "$here/targets.txt"

seed() {
  local target=$1 corpus=$2
  mkdir -p "$corpus"
  cp "$here/seeds/$target/"* "$corpus/" 2>/dev/null || true
  # shellcheck disable=SC2086  # the column is a glob
  [ "${seed_assets[$target]}" = - ] || cp "$root"/assets/${seed_assets[$target]} "$corpus/"
  # The data-file program takes both files in one input, split at byte 30.
  if [ "$target" = data_files ]; then
    { cat "$root/assets/topten.hob"; printf '\036'; cat "$root/assets/config.hob"; } > "$corpus/supplied"
  fi
}

limits=(-timeout=10 -rss_limit_mb=4096 -malloc_limit_mb=256)
status=0
for target in "${targets[@]}"; do
  regressions=("$here/regressions/$target/"*)
  if [ -e "${regressions[0]}" ]; then
    "$build/fuzz_$target" "${limits[@]}" "${regressions[@]}" > "$build/fuzz-$target-regressions.log" 2>&1 \
      || { echo "fuzz_$target: a regression input fails again (see $build/fuzz-$target-regressions.log)"; status=1; }
  fi
done
[ $status -eq 0 ] || exit $status

pids=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  seed "$target" "$corpus"
  mkdir -p "$artifacts"
  fork=()
  [ "$workers" -gt 1 ] && fork=(-fork="$workers")
  "$build/fuzz_$target" "${fork[@]}" -max_total_time="$seconds" -max_len="${max_len[$target]}" \
    "${limits[@]}" -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" \
    > "$build/fuzz-$target.log" 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    # The last status line's count: "#N" (one process) or "#N: cov" (fork mode, all workers).
    runs=$(grep -Eo '^#[0-9]+' "$build/fuzz-${targets[$i]}.log" | tail -1 | tr -d '#' || true)
    echo "fuzz_${targets[$i]}: no crash in ${seconds} s, ${runs:-?} inputs run"
  else
    echo "fuzz_${targets[$i]}: FAILED, see $build/fuzz-${targets[$i]}.log and $build/artifacts/${targets[$i]}/"
    status=1
  fi
done
exit $status
