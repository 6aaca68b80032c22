#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# What may include what (HACKING.md): the emulated PC sees nothing outside itself, and nothing
# outside it but the test hooks sees pc/private/; the game folders stand in layers, each seeing
# only itself, the layers below it and the PC's public headers; a device sees those headers, the
# device interface and the font, never the PC's insides nor the game. The tests and benchmarks
# given after SRC_DIR may include anything but pc/private/ (they reset and script the PC through
# the test hooks). Prints every include that breaks a rule.
# usage: include_rules.sh SRC_DIR [TESTS_OR_BENCH_DIR...]
set -u
src=${1:?usage: include_rules.sh SRC_DIR [TESTS_OR_BENCH_DIR...]}
shift
others=()
for dir in "$@"; do others+=("$(cd "$dir" && pwd)") || exit 2; done
cd "$src" || exit 2

# The game's layers, bottom first: each folder includes only itself and the folders before it.
game_layers='state gfx jump records competition shell'
pc_public='console|keyboard|key_codes|speaker|delay|runtime|real_math|text_file|block_file|graph|vga'
device_extra='device|clock|machine|font|program_end'
broken=0

# includes DIRS: "file:line path" for every quoted include in DIRS.
includes() {
  # shellcheck disable=SC2086  # DIRS is a list
  grep -rnE '^#include "' $1 --include='*.h' --include='*.cpp' |
    sed -E 's/^([^:]+:[0-9]+):#include "([^"]+)".*/\1 \2/'
}

# report WHY HITS: prints each hit with the rule it breaks.
report() {
  if [ -n "$2" ]; then
    printf '%s\n' "$2" | awk -v why="$1" '{ print $0 "  (" why ")" }'
    broken=1
  fi
}

# breaks DIRS ALLOWED WHY: every include in DIRS whose path does not match ALLOWED (an extended
# regex on the whole path) breaks the rule WHY.
breaks() {
  report "$3" "$(includes "$1" | awk -v ok="^($2)$" '$2 !~ ok')"
}

# reaches DIRS FORBIDDEN WHY: every include in DIRS whose path matches FORBIDDEN breaks WHY.
reaches() {
  report "$3" "$(includes "$1" | awk -v no="^($2)$" '$2 ~ no')"
}

breaks pc 'pc/.*' "the PC includes only itself"
below=''
for layer in $game_layers; do
  breaks "$layer" "(${below}${layer})/.*|pc/(${pc_public})[.]h" \
    "$layer includes itself, the layers below it (${below:+${below%|}}) and the PC's public headers"
  below="${below}${layer}|"
done
breaks devices "devices/.*|pc/(${pc_public}|${device_extra})[.]h" \
  "a device includes devices and the PC's public headers and interface only"
outside=$(find . -mindepth 1 -maxdepth 1 -type d ! -name pc ! -name testing -printf '%f ')
reaches "$outside main.cpp game_directory.cpp" 'pc/private/.*' \
  "nothing outside pc/ but the test hooks includes pc/private/"
if [ ${#others[@]} -gt 0 ]; then
  reaches "${others[*]}" 'pc/private/.*' "tests and benchmarks reach the PC's insides through src/testing/"
fi

exit $broken
