#!/usr/bin/env bash
# Wall time and CPU of a headless run that waits 700 retraces (10 s of the 70 Hz display) at the
# main menu, in virtual time and on the wall clock (SKYLEAP_REALTIME=1, as the window and the
# terminal run). The key script is one trailing `<wait 700>`: its time passes, then the used-up
# script ends the run (exit code 255).
# Usage: bench/platform_wait.sh [path/to/skyleap]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
binary="$(realpath "${1:-$here/../build/release/skyleap}")"
[ -x "$binary" ] || { echo "no game binary at $binary (build it first)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is needed (apt-get install time)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$here"/../assets/* "$work/"
printf '<wait 700>' > "$work/keys"

measure() {  # measure LABEL REALTIME
  (cd "$work" && SKYLEAP_VIDEO=headless SKYLEAP_KEYS="$work/keys" SKYLEAP_SEED=1 \
    SKYLEAP_REALTIME="$2" /usr/bin/time -f "$1: %e s wall, %U s user, %S s system, %P CPU" \
    "$binary" > /dev/null) 2>&1 | tail -1 || true
}

measure "virtual time" 0
measure "real time   " 1
