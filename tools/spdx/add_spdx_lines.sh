#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Gives each file of ours (files_of_ours.sh) the line "SPDX-License-Identifier: GPL-2.0-or-later"
# in its comment syntax, first in the file or right after a line that must stay first (#!,
# <?xml, <!doctype, a man page's '\" line). A file that already names a licence near its top is
# left alone, so a second run changes nothing.
# Usage: add_spdx_lines.sh [ROOT]           every file of ours in the checkout ROOT
#        add_spdx_lines.sh --files FILE...  these files only
set -euo pipefail
here=$(dirname "$0")
identifier='SPDX-License-Identifier: GPL-2.0-or-later'

line_for() {  # STYLE
  case $1 in
    '<!--') echo "<!-- $identifier -->" ;;
    *) echo "$1 $identifier" ;;
  esac
}

add_to() {  # STYLE FILE
  local style=$1 file=$2
  head -n 3 "$file" | grep -q 'SPDX-License-Identifier:' && return 0
  local keep_first=0
  case $(head -n 1 "$file") in
    '#!'* | '<?xml'* | '<!'[dD][oO][cC][tT][yY][pP][eE]* | "'\\\""*) keep_first=1 ;;
  esac
  local temporary
  temporary=$(mktemp)
  { if [ $keep_first = 1 ]; then head -n 1 "$file"; fi
    line_for "$style"
    tail -n +$((keep_first + 1)) "$file"; } > "$temporary"
  cat "$temporary" > "$file"  # in place: the file keeps its mode and its links
  rm -f "$temporary"
  echo "added: $file"
}

if [ "${1:-}" = --files ]; then
  shift
  for file in "$@"; do
    root=$(git -C "$(dirname "$file")" rev-parse --show-toplevel)
    path=$(realpath --relative-to="$root" "$file")
    style=$("$here/files_of_ours.sh" "$root" | awk -v p="$path" '$2 == p {print $1}')
    [ -n "$style" ] || { echo "add_spdx_lines.sh: $file is not a tracked file of ours" >&2; exit 1; }
    add_to "$style" "$file"
  done
  exit 0
fi
root=${1:-$here/../..}
"$here/files_of_ours.sh" "$root" > /dev/null  # every file placed, or nothing is touched
"$here/files_of_ours.sh" "$root" | while read -r style path; do add_to "$style" "$root/$path"; done
