#!/usr/bin/env bash
# Lays out the player's game directory and starts the game in it. The pictures and the driver
# file are refreshed on every start; the player's data files are copied only when missing.
set -euo pipefail
binary=$(realpath "$1")
assets=$(realpath "$(dirname "$0")/../assets")
game_dir="${XDG_DATA_HOME:-$HOME/.local/share}/skyleap"
mkdir -p "$game_dir"
for f in "$assets"/*.pcx "$assets"/*.BGI; do
  [ -e "$f" ] && cp -f "$f" "$game_dir/"
done
for f in "$assets"/*.hob; do
  [ -e "$f" ] && [ ! -e "$game_dir/$(basename "$f")" ] && cp "$f" "$game_dir/"
done
cd "$game_dir"
exec "$binary" "${@:2}"
