#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds and runs the drawing benchmark: the drawing unit and the jumper figure, optimised as
# the release build is, on a frame buffer of the benchmark's own (no emulated PC, no device).
# Usage: bench/gfx_bench.sh
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
src="$here/../src"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"${CXX:-g++}" -std=c++20 -O2 -DNDEBUG -I"$src" -o "$work/gfx_bench" \
  "$here/gfx_bench.cpp" "$src/gfx/draw.cpp" "$src/gfx/jumper.cpp"
"$work/gfx_bench"
