#!/bin/bash
# What may include what (HACKING.md): the emulated PC sees nothing outside itself; the game
# sees only the PC's public headers; a device sees those, the device interface and the font,
# never the PC's insides nor the game. Prints every include that breaks a rule.
# usage: include_rules.sh SRC_DIR
set -u
src=${1:?usage: include_rules.sh SRC_DIR}
cd "$src" || exit 2

game_dirs='shell jump gfx competition records'
pc_public='console|keyboard|key_codes|speaker|delay|runtime|text_file|graph|vga'
device_extra='device|machine|font|program_end'
broken=0

# breaks DIRS ALLOWED WHY: every quoted include in DIRS whose path does not match ALLOWED (an
# extended regex on the whole path) breaks the rule WHY.
breaks() {
  local dirs=$1 allowed=$2 why=$3 hits
  # shellcheck disable=SC2086  # DIRS is a list
  hits=$(grep -rnE '^#include "' $dirs --include='*.h' --include='*.cpp' |
         sed -E 's/^([^:]+:[0-9]+):#include "([^"]+)".*/\1 \2/' |
         awk -v ok="^($allowed)$" '$2 !~ ok')
  if [ -n "$hits" ]; then
    echo "$hits" | sed "s/\$/  ($why)/"
    broken=1
  fi
}

breaks pc 'pc/.*' "the PC includes only itself"
breaks "$game_dirs" "(shell|jump|gfx|competition|records)/.*|pc/($pc_public)\.h" \
  "game code includes the game and the PC's public headers only"
breaks devices "devices/.*|pc/($pc_public|$device_extra)\.h" \
  "a device includes devices and the PC's public headers and interface only"

exit $broken
