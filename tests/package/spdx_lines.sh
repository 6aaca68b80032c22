#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every file of ours (tools/spdx/files_of_ours.sh says which) carries the project's SPDX line in
# its own comment syntax, first or after the one line that must stay first. Skipped (77) where
# the sources are no git checkout, as in the package build. Usage: spdx_lines.sh SOURCE_DIR
set -euo pipefail
root=$1
# A copy of the sources inside a checkout (the package build's, in build/) is no checkout.
top=$(git -C "$root" rev-parse --show-toplevel 2>/dev/null || true)
if [ -z "$top" ] || [ "$(realpath "$top")" != "$(realpath "$root")" ]; then
  echo "skipped: $root is no git checkout, so which files are ours is unknown"
  exit 77
fi
identifier='SPDX-License-Identifier: GPL-2.0-or-later'
files=$("$root/tools/spdx/files_of_ours.sh" "$root")
missing=0 checked=0
while read -r style path; do
  case $style in
    '<!--') wanted="<!-- $identifier -->" ;;
    *) wanted="$style $identifier" ;;
  esac
  first=$(head -n 1 "$root/$path")
  case $first in
    '#!'* | '<?xml'* | '<!'[dD][oO][cC][tT][yY][pP][eE]* | "'\\\""*) top=$(sed -n 2p "$root/$path") ;;
    *) top=$first ;;
  esac
  checked=$((checked + 1))
  if [ "$top" != "$wanted" ]; then
    [ $missing -lt 20 ] && echo "no '$wanted' at the top of $path"
    missing=$((missing + 1))
  fi
done <<< "$files"
if [ $missing -gt 0 ]; then
  echo "FAILED: $missing of $checked files of ours lack the SPDX line (tools/spdx/add_spdx_lines.sh adds it)"
  exit 1
fi
echo "$checked files of ours carry '$identifier'"
