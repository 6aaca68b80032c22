#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The manual page, README.md and `skyleap --help` name the same options, the same settings,
# the same exit codes and the same SKYLEAP_VIDEO devices (those of the program's table), so
# the four cannot drift apart; and the page renders without a warning.
# Usage: docs_agree.sh SOURCE_DIR BINARY CONFIGURED_MAN_PAGE
set -euo pipefail
source_dir=$1 binary=$2 configured_page=$3
page=$source_dir/docs/skyleap.6.in
readme=$source_dir/README.md
help=$("$binary" --help)
failed=0

# The lines after the line matching START, up to the next line matching END (awk -v reads
# backslashes as escapes, and gawk then drops them: the patterns write [.] and [(] instead).
section() { awk -v start="$2" -v end="$3" 'on && $0 ~ end {exit} on; $0 ~ start {on=1}' "$1"; }
# The labels of a manual page section: the line after each .TP, with \- read as -.
labels() { section "$page" "^[.]SH $1" '^[.]SH' | awk '/^\.TP/ {getline; print}' | sed 's/\\-/-/g'; }
# The first column of a --help section (the text before the first run of two blanks).
help_column() { printf '%s\n' "$help" | section /dev/stdin "$1" '^$' | awk -F'  +' '{print $2}'; }
options() { grep -oE -- '-{1,2}[a-zA-Z][-a-zA-Z]*' | sort -u; }
settings() { grep -oE 'SKYLEAP_[A-Z]+|XDG_[A-Z_]+|HOME' | sort -u; }
exit_codes() { grep -oE '\b[0-9]+\b' | sort -nu; }

agree() {  # WHAT NAME_A LIST_A NAME_B LIST_B
  if [ "$3" != "$5" ]; then
    echo "The $1 differ between $2 and $4:"
    diff <(printf '%s\n' "$3") <(printf '%s\n' "$5") | sed 's/^/  /' || true
    failed=1
  fi
}

help_options=$(help_column '^Options:' | options)
agree options "--help" "$help_options" "the manual page" "$(labels OPTIONS | options)"
agree options "--help (in lower case)" "$(printf '%s\n' "$help_options" | tr A-Z a-z | sort -u)" \
  "README.md's Keys" "$(section "$readme" '^## Keys' '^## ' | grep -oE '`-[^` ]+' | tr -d '`' | options)"

# The synopsis of the page and the usage lines of --help show every option (-X and -L are
# spellings of -x and -l, listed with them under OPTIONS).
agree "options in the synopsis" "--help's usage" \
  "$(printf '%s\n' "$help" | awk '!NF {exit} 1' | sed 's/^Usage://' | options)" \
  "the manual page's SYNOPSIS" "$(section "$page" '^\.SH SYNOPSIS' '^\.SH' | sed 's/\\-/-/g' | options)"
agree "options" "the synopsis" "$(printf '%s\n' "$help" | awk '!NF {exit} 1' | sed 's/^Usage://' | options)" \
  "--help's options (less -X, -L)" "$(printf '%s\n' "$help_options" | grep -vxE -- '-X|-L')"

help_settings=$(help_column '^Settings [(]environment[)]:' | settings)
agree settings "--help" "$help_settings" "the manual page" "$(labels ENVIRONMENT | settings)"
agree settings "--help" "$help_settings" "README.md's table" \
  "$(section "$readme" '^## Settings [(]environment[)]' '^#' | grep '^| `' | cut -d'|' -f2 | settings)"

# Exit codes: every number of README's first paragraph and of --help's section is a code, as is
# every label of the page's section; a range (2..5) would hide which codes there are.
readme_exits=$(section "$readme" '^## Exit codes' '^## ' | awk 'NF {on=1} on && !NF {exit} on')
help_exits=$(printf '%s\n' "$help" | section /dev/stdin '^Exit codes:' '^$')
if grep -qE '[0-9] *(\.\.|-) *[0-9]' <<< "$help_exits"; then
  echo "--help gives exit codes as a range; list each code:"
  grep -E '[0-9] *(\.\.|-) *[0-9]' <<< "$help_exits" | sed 's/^/  /'
  failed=1
fi
page_exits=$(labels 'EXIT STATUS' | exit_codes)
agree "exit codes" "README.md" "$(exit_codes <<< "$readme_exits")" "the manual page" "$page_exits"
agree "exit codes" "--help" "$(exit_codes <<< "$help_exits")" "the manual page" "$page_exits"

# The devices SKYLEAP_VIDEO names: the rows of the program's table, and each document's list.
devices() { grep -oE 'SKYLEAP_VIDEO *=[^ `]*' | head -n 1 | sed -E 's/\\f[BIRP]//g; s/\\\|/|/g; s/.*=//' | tr '|' '\n' | sort; }
table_devices=$(sed -n '/kDevices\[\] = {/,/^};/p' "$source_dir/src/devices/program_start.cpp" |
  grep -oE '^ *\{"[a-z0-9_]+"' | tr -d ' {"' | sort)
for document in "--help" "README.md's table" "the manual page"; do
  case $document in
    --help) listed=$(printf '%s\n' "$help" | devices) ;;
    README*) listed=$(grep '^| `SKYLEAP_VIDEO' "$readme" | devices) ;;
    *) listed=$(sed 's/^\.BR SKYLEAP_VIDEO /SKYLEAP_VIDEO/' "$page" | devices) ;;
  esac
  agree "SKYLEAP_VIDEO devices" "the program's table (src/devices/program_start.cpp)" "$table_devices" "$document" "$listed"
done

for render in "groff -man -ww -z $configured_page" "man --warnings -l $configured_page"; do
  if ! command -v "${render%% *}" > /dev/null; then
    echo "skipped: ${render%% *} is not installed (scripts/setup.sh --test installs it)"
  elif warnings=$(MANWIDTH=80 $render 2>&1 > /dev/null) && [ -z "$warnings" ]; then
    :
  else
    echo "$render warns: $warnings"
    failed=1
  fi
done
exit $failed
