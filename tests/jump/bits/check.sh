#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs one build's flight table and compares it bit for bit with the kept one
# (flight_table.txt beside this script). Exit 0 when equal, 1 when not (the first differing
# lines shown), 77 when this machine lacks what the build or its run needs (saying what).
# usage: check.sh native|no-fma|node|arm64|i386 PROGRAM
set -u
how=${1:?usage: check.sh native|no-fma|node|arm64|i386 PROGRAM}
program=${2:?usage: check.sh native|no-fma|node|arm64|i386 PROGRAM}
here=$(cd "$(dirname "$0")" && pwd)
assets=$(cd "$here/../../../assets" && pwd)
kept=$here/flight_table.txt
[ -f "$kept" ] || { echo "check.sh: the kept table $kept is missing" >&2; exit 2; }

skip() {
  echo "skipped: $*"
  exit 77
}

# The run: the program itself, or the program under what runs it here.
run=("$program")
case $how in
  native) ;;
  no-fma)
    # glibc 2.33 and later spell the tunable so (older ones ignored it silently); its
    # loader's diagnostics show whether the CPU features in use changed at all.
    export GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA
    loader=$(ldd "$program" 2>/dev/null | awk '/ld-linux/ {print $1}')
    [ -x "$loader" ] || skip "no glibc loader found for $program"
    features() { "$loader" --list-diagnostics 2>/dev/null | grep 'cpu_features.*active'; }
    with=$(features)
    without=$(GLIBC_TUNABLES='' features)
    [ -n "$with" ] || skip "this glibc's loader lists no CPU features (--list-diagnostics)"
    [ "$with" != "$without" ] ||
      skip "$GLIBC_TUNABLES changes nothing here: this CPU has no FMA or AVX2 to turn off"
    ;;
  node)
    command -v node >/dev/null || skip "node is missing (scripts/setup.sh --web installs it)"
    # Node 20's fetch would take the .wasm for a URL; without it emcc 3.1.6's loader reads the file.
    run=(node --no-experimental-fetch "$program")
    ;;
  arm64 | i386)
    case $how in
      arm64) qemu=qemu-aarch64 sysroot=/usr/aarch64-linux-gnu ;;
      i386) qemu=qemu-i386 sysroot=/usr/i686-linux-gnu ;;
    esac
    command -v "$qemu" >/dev/null ||
      skip "$qemu is missing (scripts/setup.sh --cross installs qemu-user)"
    run=("$qemu" -L "$sysroot" "$program")
    ;;
  *)
    echo "check.sh: unknown build '$how'" >&2
    exit 2
    ;;
esac
if [ ! -f "$program" ]; then
  case $how in
    node) skip "$program is not built (make web-for-test builds it, with Emscripten)" ;;
    arm64 | i386)
      skip "$program is not built (make cross-for-test builds it, with the cross compilers)" ;;
    *) echo "check.sh: $program is missing" >&2; exit 2 ;;
  esac
fi

out=$(mktemp -d "${TMPDIR:-/tmp}/flight-table.XXXXXX")
trap 'rm -rf "$out"' EXIT
if ! "${run[@]}" "$assets" > "$out/table.txt" 2> "$out/errors.txt"; then
  echo "the $how flight table did not run to its end:"
  head -20 "$out/errors.txt"
  exit 1
fi
if ! diff "$kept" "$out/table.txt" > "$out/diff.txt"; then
  echo "the $how build departs from the kept flight table in $(grep -c '^>' "$out/diff.txt") lines:"
  head -20 "$out/diff.txt"
  exit 1
fi
echo "the $how build gives the kept flight table bit for bit ($(wc -l < "$kept") lines)"
