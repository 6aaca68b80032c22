#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the in-process benchmarks (bench/perf_*.cpp, Google Benchmark): the jump frame, the
# frame loop with its waits, the hill picture loader, the upload and scaling of a frame and the
# terminal's frame; then the window's frame under a private Xvfb (1920x1080 desktop, so a
# 1280x960 window) and under SDL's dummy video driver (640x480, no display at all).
# Usage: bench/perf_bench.sh [build dir, Release] [extra Google Benchmark options]
set -euo pipefail
source "$(dirname "$0")/perf_common.sh"
build="${1:-$bench_dir/../build/release}"
shift || true
perf_bench="$build/bench/perf_bench"
[ -x "$perf_bench" ] || {
  echo "no $perf_bench: build it (needs libbenchmark-dev): cmake --build $build --target perf_bench" >&2
  exit 1
}

"$perf_bench" --benchmark_filter='^BM_(JumpFrame|FrameLoop|RecordingLine|KeyScript|LoadHillPicture|Scale|Terminal)' "$@"
if command -v Xvfb >/dev/null; then
  start_xvfb
  "$perf_bench" --benchmark_filter='Window' "$@"
else
  echo "Xvfb is not installed (apt-get install xvfb): the window under X is not measured" >&2
fi
DISPLAY=none SDL_VIDEODRIVER=dummy "$perf_bench" --benchmark_filter='Window' "$@"
