#!/usr/bin/env bash
# Lays out the player's game directory and starts the game in it. The pictures and the driver
# file are refreshed on every start; the player's data files are copied only when missing, so
# the top ten, the records and the settings survive.
set -euo pipefail
binary=$(realpath "$1")
assets=$(realpath "$(dirname "$0")/../assets")
game_dir="${XDG_DATA_HOME:-$HOME/.local/share}/skyleap"
mkdir -p "$game_dir"
for f in "$assets"/*; do
  [ -f "$f" ] || continue
  name=$(basename "$f")
  case "$name" in
    *.hob) [ -e "$game_dir/$name" ] || cp "$f" "$game_dir/$name" ;;
    *) cp -f "$f" "$game_dir/$name" ;;
  esac
done
cd "$game_dir"
exec "$binary" "${@:2}"
