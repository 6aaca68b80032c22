#!/usr/bin/env bash
# The manual page, README.md and `skyleap --help` name the same options, the same settings
# and (the page and the README) the same exit codes, so the three cannot drift apart; and the
# page renders without a warning. Usage: docs_agree.sh SOURCE_DIR BINARY CONFIGURED_MAN_PAGE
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

help_settings=$(help_column '^Settings [(]environment[)]:' | settings)
agree settings "--help" "$help_settings" "the manual page" "$(labels ENVIRONMENT | settings)"
agree settings "--help" "$help_settings" "README.md's table" \
  "$(section "$readme" '^## Settings [(]environment[)]' '^#' | grep '^| `' | cut -d'|' -f2 | settings)"

agree "exit codes" "README.md" \
  "$(section "$readme" '^## Exit codes' '^## ' | awk 'NF {on=1} on && !NF {exit} on' | exit_codes)" "the manual page" "$(labels 'EXIT STATUS' | exit_codes)"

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
