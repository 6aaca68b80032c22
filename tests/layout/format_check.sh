#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every C++ file of ours laid out as .clang-format says: prints the files clang-format would
# change and fails. With --write it formats them instead (make format). Skipped (exit code 77)
# where clang-format is missing.
# usage: format_check.sh SOURCE_DIR [--write]
set -euo pipefail
source_dir=$(cd "${1:?usage: format_check.sh SOURCE_DIR [--write]}" && pwd)
mode=${2:-}
cd "$source_dir"

# Debian 12's version, the one CI has: another clang-format may lay out some lines otherwise.
formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$formatter" ]; then
  echo "skipped: clang-format is not installed (scripts/setup.sh --test installs it)"
  exit 77
fi

mapfile -t files < <(find src tests bench tools -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [ "$mode" = "--write" ]; then
  "$formatter" -i --style=file "${files[@]}"
  exit 0
fi
unformatted=0
for file in "${files[@]}"; do
  if ! "$formatter" --style=file "$file" | cmp -s - "$file"; then
    echo "$file: not as .clang-format lays it out (make format)"
    unformatted=1
  fi
done
exit $unformatted
