#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Lists the files of ours that carry an SPDX line, one a line as "STYLE PATH", STYLE being the
# file's comment syntax (// # .\" <!--); exits 1 naming any tracked file it cannot place.
#
# Ours: every file git tracks, except licence texts (COPYING, debian/copyright), documentation
# (*.md), binary assets and generated data (pictures, the driver file, the data files, the
# screenshots, the flight table a program writes), the fuzzers' inputs (their bytes are the
# test), and the two Debian files whose format has no comments (debian/changelog,
# debian/source/format). A text file of a kind not named here is refused, not guessed.
# Usage: files_of_ours.sh [ROOT]   (ROOT: the checkout; the default is this script's)
set -euo pipefail
root=${1:-$(dirname "$0")/../..}

not_ours() {
  case $1 in
    COPYING | debian/copyright | debian/changelog | debian/source/*) return 0 ;;
    *.md | *.png | *.gif | *.pcx | *.BGI | *.hob | *.gz | *.rec) return 0 ;;
    tests/fuzz/seeds/* | tests/fuzz/regressions/* | tests/fixtures/*) return 0 ;;
    tests/jump/bits/flight_table.txt) return 0 ;;
  esac
  return 1
}

# The comment syntax of a file of ours, from its name, else from its #! line.
style_of() {
  case $1 in
    *.cpp | *.cc | *.h | *.hpp | *.js | *.mjs) echo '//'; return ;;
    *.sh | *.cmake | CMakeLists.txt | */CMakeLists.txt | tests/fuzz/targets.txt | *.supp | *.py | .clang-format | *.desktop.in | *.desktop | .gitignore | */.gitignore |\
      Makefile | */Makefile | debian/rules | debian/control | debian/tests/control) echo '#'; return ;;
    *.[1-9] | *.[1-9].in) echo '.\"'; return ;;
    *.html | *.xml | *.xml.in) echo '<!--'; return ;;
  esac
  case $(head -c 64 "$root/$1" | head -n 1) in
    '#!'*node*) echo '//' ;;
    '#!'*) echo '#' ;;
  esac
}

unplaced=0
while IFS= read -r -d '' path; do
  not_ours "$path" && continue
  [ -f "$root/$path" ] || continue  # removed from the work tree, not yet from the index
  style=$(style_of "$path")
  if [ -z "$style" ]; then
    echo "files_of_ours.sh: no comment syntax known for $path (add it to $0)" >&2
    unplaced=1
    continue
  fi
  printf '%s %s\n' "$style" "$path"
done < <(git -C "$root" ls-files -z)
exit $unplaced
