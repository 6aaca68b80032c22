#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# HACKING.md's recipes compiled against the tree, so that they work as written: every code block
# after a line `<!-- compiled: PATH -->` becomes that file of a scratch copy, and one after
# `<!-- compiled: into PATH -->` is put into the tree's PATH (its lines that the file lacks go
# after the line before them that it has, an #include after its last #include; `...` stands for
# the rest). Then every C++ source so written is compiled (syntax only) against the tree.
# usage: hacking_recipes.sh SOURCE_DIR [C++ COMPILER]
set -euo pipefail
source_dir=$(cd "${1:?usage: hacking_recipes.sh SOURCE_DIR [C++ COMPILER]}" && pwd)
compiler=${2:-c++}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Each block as a file $scratch/blocks/N holding its target on the first line.
mkdir -p "$scratch/blocks"
awk -v out="$scratch/blocks" '
  match($0, /<!-- compiled: [^ ]+( [^ ]+)? -->/) {
    target = substr($0, RSTART + 15, RLENGTH - 19); pending = 1; next
  }
  pending && /^ *```/ {
    indent = index($0, "`") - 1; n++; file = out "/" n; print target > file
    pending = 0; inside = 1; next
  }
  inside && /^ *```/ { inside = 0; close(file); next }
  inside { print substr($0, indent + 1) > file }
' "$source_dir/HACKING.md"

blocks=$(find "$scratch/blocks" -type f | sort -n)
[ -n "$blocks" ] || { echo "HACKING.md has no compiled recipes"; exit 1; }

# into FILE BLOCK: the block's lines put into FILE (see above).
into() {
  awk -v file="$1" '
    BEGIN { while ((getline line < file) > 0) { n++; lines[n] = line } }
    NR == 1 || $0 == "..." { next }
    {
      at = 0
      for (i = 1; i <= n; i++) if (lines[i] == $0) at = i
      if (at) { after = at; next }
      if ($0 ~ /^#include /) for (i = 1; i <= n; i++) if (lines[i] ~ /^#include /) after = i
      if (!after) { print "no place in " file " for: " $0 > "/dev/stderr"; exit 1 }
      for (i = n; i > after; i--) lines[i + 1] = lines[i]
      lines[after + 1] = $0; n++; after++
    }
    END { for (i = 1; i <= n; i++) print lines[i] > file }
  ' "$2"
}

for block in $blocks; do
  target=$(head -1 "$block")
  case $target in
    into\ *)
      path=${target#into }
      mkdir -p "$scratch/tree/$(dirname "$path")"
      cp "$source_dir/$path" "$scratch/tree/$path"
      into "$scratch/tree/$path" "$block" ;;
    *)
      mkdir -p "$scratch/tree/$(dirname "$target")"
      tail -n +2 "$block" > "$scratch/tree/$target" ;;
  esac
done

# shellcheck disable=SC2046  # the flags are words
flags=(-std=c++20 -fsyntax-only -Werror -Wall -Wextra
       -I"$scratch/tree/src" -I"$source_dir/src" -I"$scratch/tree/tests" -I"$source_dir/tests"
       $(pkg-config --cflags sdl2 ncursesw 2>/dev/null))
failed=0
while IFS= read -r source; do
  if ! "$compiler" "${flags[@]}" "$source"; then
    echo "HACKING.md's recipe for ${source#"$scratch/tree/"} does not compile"
    failed=1
  fi
done < <(find "$scratch/tree" -name '*.cpp' | sort)
exit $failed
