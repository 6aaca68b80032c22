# Sourced by the bench/perf_*.sh scripts: the game binary to measure, the tools a measurement
# needs, a scratch directory removed at exit, and game directories filled from assets/.
bench_dir="$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)"

# perf_binary [PATH]: the given game binary, or the Release build's.
perf_binary() {
  local binary
  binary="$(realpath "${1:-$bench_dir/../build/release/skyleap}")"
  [ -x "$binary" ] || { echo "no game binary at $binary (build it: make build-release)" >&2; return 1; }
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

# Elapsed seconds from a /usr/bin/time -v report.
wall_seconds() {
  awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0;
    for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s}' "$1"
}
