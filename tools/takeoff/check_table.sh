#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The table of take-off moments in the player's guide is the one takeoff_table writes now:
# the lines between the guide's "<!-- take-off table..." comment and "<!-- end of the take-off
# table -->".
# Usage: check_table.sh TAKEOFF_TABLE PLAYING.md   (with --write: rewrites the guide's table)
set -euo pipefail
tool="$(realpath "$1")" guide="$(realpath "$2")"
table="$(cd "$(mktemp -d)" && "$tool")"
if [ "${3:-}" = "--write" ]; then
  awk -v table="$table" '/<!-- end of the take-off table -->/ {print table; skip = 0}
    !skip {print} /-->$/ && opened {skip = 1; opened = 0} /<!-- take-off table/ {opened = 1}' "$guide" > "$guide.new"
  mv "$guide.new" "$guide"
  exit 0
fi
shown="$(awk '/<!-- end of the take-off table -->/ {on = 0} on {print} /-->$/ && opened {on = 1; opened = 0}
  /<!-- take-off table/ {opened = 1}' "$guide")"
if [ "$shown" != "$table" ]; then
  echo "docs/PLAYING.md's take-off table is not what takeoff_table writes; rewrite it with"
  echo "  tools/takeoff/check_table.sh $tool $guide --write"
  diff <(echo "$shown") <(echo "$table") || true
  exit 1
fi
