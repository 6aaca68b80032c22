# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the bench/ measurement scripts (and docs/screens/make_screens.sh): the game binary,
# the tools a measurement needs, a scratch directory removed at exit, game directories filled
# from assets/, and a private X server.
bench_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# perf_binary [PATH]: the given game binary, or the Release build's.
perf_binary() {
  local binary
  binary="$(realpath "${1:-$bench_dir/../build/release/skyleap}")"
  [ -f "$binary" ] && [ -x "$binary" ] || { echo "no game binary at $binary (build it: make build-release)" >&2; return 1; }
  echo "$binary"
}

# need PROGRAM PACKAGE
need() {
  command -v "$1" >/dev/null || { echo "$1 is needed (apt-get install $2)" >&2; exit 1; }
}

work="$(mktemp -d)"
cleanups=("rm -rf '$work'")
at_exit() { cleanups+=("$1"); }
trap 'for ((i = ${#cleanups[@]} - 1; i >= 0; i--)); do eval "${cleanups[i]}" || true; done' EXIT

# game_dir DIR CONFIG-LINE...: a fresh copy of assets/ whose config.hob holds these lines.
game_dir() {
  local dir="$1"
  shift
  rm -rf "$dir" && mkdir -p "$dir"
  cp -r "$bench_dir/../assets"/. "$dir"/
  printf '%s\r\n' "$@" >"$dir/config.hob"
}

# start_xvfb: a private Xvfb (1920x1080, so the game's window is 1280x960) for this script's
# run; exports DISPLAY and XVFB_PID.
start_xvfb() {
  need Xvfb xvfb
  Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
  XVFB_PID=$!
  at_exit "kill $XVFB_PID 2>/dev/null"
  for ((i = 0; i < 100; i++)); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
  export DISPLAY=":$(head -1 "$work/display")"
}

# start_window BINARY [VARIABLE=VALUE...]: the game in its window under the private Xvfb, in
# $work/game (made by game_dir), with these extra settings; sets GAME_PID and WINDOW.
start_window() {
  local binary="$1"
  shift
  need xdotool xdotool
  (cd "$work/game" && exec env SKYLEAP_VIDEO=sdl "$@" "$binary" >"$work/stdout" 2>"$work/stderr") &
  GAME_PID=$!
  at_exit "kill $GAME_PID 2>/dev/null"
  WINDOW="$(timeout 20 xdotool search --sync --name "Hobrik's Skyleap" | head -1)" || true
  [ -n "$WINDOW" ] || { echo "the game's window did not appear: $(cat "$work/stderr")" >&2; exit 1; }
}

# wait_for_end: the game has 5 s to end after the keys that make it leave.
wait_for_end() {
  for ((i = 0; i < 50; i++)); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$GAME_PID" 2>/dev/null; then
    echo "the game did not end when it should: the keys went astray" >&2
    exit 1
  fi
  wait "$GAME_PID" || true
}

# Elapsed seconds from a /usr/bin/time -v report.
wall_seconds() {
  awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0;
    for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s}' "$1"
}
