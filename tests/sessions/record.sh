#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Records the sessions the regression suite replays: each one played on the headless device
# with a fixed seed and key script, kept as NAME.rec (the recording) and NAME.screens.gz (every
# screen it waited on and every tone, the screen log). Run it only when the game's behaviour
# changes on purpose, and look at what changed (zdiff) before committing the new files.
#   tests/sessions/record.sh BINARY [OUT_DIR]   (OUT_DIR defaults to tests/sessions)
set -eu

binary=$(realpath "$1")
bindir=$(dirname "$binary")
here=$(cd "$(dirname "$0")" && pwd)
out=$(realpath "${2:-$here}")
assets="$here/../../assets"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A config.hob: no trail, no beep, test jumps as given, no automatic statistics, animation on,
# slowing rate 20, the team, then the players.
config() {
  test_jumps=$1 team=$2
  shift 2
  printf '0\r\n0\r\n%s\r\n0\r\n1\r\n20\r\n%s\r\n%s\r\n' "$test_jumps" "$team" "$#"
  for player in "$@"; do printf '%s\r\n' "$player"; done
}

# A topten.hob whose hill records are all 1 m and whose tables stand on 1 point, so that every
# jump that scores beats them.
low_records() {
  for i in 1 2 3 4 5 6 7 8 9 10; do printf 'Jumper %s\r\n%s\r\n1\r\n' "$i" "$i"; done
  for hill in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14; do printf 'Holder %s\r\n1\r\n' "$hill"; done
  for i in 1 2 3 4 5; do printf 'Team %s\r\n%s\r\n1\r\n' "$i" "$i"; done
}

repeat() {
  text=$1 times=$2 result=
  while [ "$times" -gt 0 ]; do result="$result$text" times=$((times - 1)); done
  printf '%s' "$result"
}

flown() { printf '<up><wait %s><up><wait 100>t ' "$1"; }
give_up='<esc> '

# NAME SEED: plays the game directory prepared in $scratch/NAME with the keys in $scratch/NAME.keys.
record() {
  name=$1 seed=$2
  log="$scratch/$name.log"
  status=0
  # Started from the PATH, so that the recording names the program "skyleap", not this build.
  (cd "$scratch/$name" && env -i PATH="$bindir:$PATH" SKYLEAP_VIDEO=headless SKYLEAP_SEED="$seed" \
     SKYLEAP_KEYS="$scratch/$name.keys" SKYLEAP_SCREENLOG="$log" \
     "$(basename "$binary")" --record "$out/$name.rec" >/dev/null) || status=$?
  if [ "$status" -ne 0 ]; then
    echo "record.sh: the session $name ended with exit code $status, not 0" >&2
    exit 1
  fi
  gzip -9n < "$log" > "$out/$name.screens.gz"
}

prepare() {
  mkdir -p "$scratch/$1"
  cp "$assets"/* "$scratch/$1/"
}

# A cup for two players with test jumps, on records of 1 m: every jump of the first event
# flown (the first test jump sets the hill record), the rest given up.
prepare cup
config 1 "Team Hobrik" Anna Bert > "$scratch/cup/config.hob"
low_records > "$scratch/cup/topten.hob"
{
  printf '1\n'
  printf '%s%s' "$(flown 45)" "$(flown 47)"                        # test jumps
  printf '%s%s ' "$(flown 44)" "$(flown 46)"                       # round 1, scoreboard
  printf '%s%s ' "$(flown 48)" "$(flown 43)"                       # round 2, scoreboard
  printf ' '                                                       # the situation
  for event in 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
    printf '%s %s  ' "$(repeat "$give_up" 4)" "$(repeat "$give_up" 2)"  # test, round 1, round 2
  done
  printf ' 8\n'
} > "$scratch/cup.keys"
record cup 11

# A team competition of four: the first event's jumps flown, the others given up.
prepare team
config 0 "Snow Owls" Anna Bert Carl Dora > "$scratch/team/config.hob"
{
  printf '2\n\n '
  for step in 1 2 3 4 5 6 7 8; do printf '%s ' "$(flown $((40 + step)))"; done
  printf ' '
  for event in 2 3 4 5 6; do printf '%s ' "$(repeat "$give_up " 8)"; done
  printf '8\n'
} > "$scratch/team.keys"
record team 21

# Free practice on records of 1 m: flown jumps that beat every record, which practice keeps
# to itself, then Exit to Dos writes the data files.
prepare practice
config 0 "Team Hobrik" Anna > "$scratch/practice/config.hob"
low_records > "$scratch/practice/topten.hob"
printf '3\n\n%s%s%s%s<esc><esc>8\n' "$(flown 45)" "$give_up" "$(flown 40)" "$(flown 48)" \
  > "$scratch/practice.keys"
record practice 9
