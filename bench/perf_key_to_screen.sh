#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Key to screen in the SDL window under a private Xvfb: keys typed through XTest at the main
# menu's prompt and the window's pixels polled until the echo shows (bench/key_to_screen.cpp).
# Usage: bench/perf_key_to_screen.sh [path/to/skyleap] [keys]
set -euo pipefail
source "$(dirname "$0")/perf_common.sh"
binary="$(perf_binary "${1:-}")"
tool="$(dirname "$binary")/bench/key_to_screen"
[ -x "$tool" ] || { echo "no $tool (it needs libxtst-dev: scripts/setup.sh --test)" >&2; exit 1; }
start_xvfb
game_dir "$work/game" 0 1 0 0 1 20 "Team Hobrik" 1 Hobrik
mkdir -p "$work/xdg"
start_window "$binary" XDG_CONFIG_HOME="$work/xdg"
sleep 2  # the menu waits for a line
"$tool" "$WINDOW" "${2:-200}"
xdotool windowfocus --sync "$WINDOW" key --delay 60 BackSpace 8 Return
wait_for_end
