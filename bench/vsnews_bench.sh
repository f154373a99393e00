#!/usr/bin/env bash
# Times `vsnews html` and `vsnews export` (a full table of 30) and `vsnews add`
# (the 30th item, on a table of 29) against `vs6 /W` on the same full board,
# every item and line at its full length, and prints the medians and the
# ratios beside their targets: html and export at most 1.2 times `vs6 /W`,
# add (which saves the table and appends to the history) at most twice.
#
#   bench/vsnews_bench.sh [build-folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-200}
bin="$(cd "$build" && pwd)/bin"
for p in vs6 vsnews; do [ -x "$bin/$p" ] || { echo "no $p in $build/bin" >&2; exit 1; }; done

# A length-prefixed string of capacity n, filled to n with the character c.
field() { printf "\\x$(printf %02x "$1")"; head -c "$1" /dev/zero | tr '\0' "$2"; }
u16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8)))"; }

make_board() {
  cd "$1"
  {
    for i in $(seq 1 30); do
      printf '\x0e\x09\x07\x01'
      field 70 H
      u16 $((i % 28 + 1)); u16 $((i % 12 + 1)); u16 1995; u16 0
      for l in $(seq 1 18); do field 76 t; done
    done
  } > full.dat
  head -c $((29 * 1469)) full.dat > short.dat
  cp full.dat vs6.dat
  {
    printf '\xc4\x01'
    field 40 P
    head -c 31 /dev/zero
    printf '\x00'
    printf '\x08NEWS.ANS\0\0\0\0'
    printf '\x08NEWS.AVT\0\0\0\0'
    printf '\x08NEWS.ASC\0\0\0\0'
    printf '\x00\x01'                         # printer off, history on: add appends a record
  } > config.dat
  echo "Help for the benchmark board." > vs6.hlp
  # The item that add stores: a full header and 18 full lines.
  { head -c 70 /dev/zero | tr '\0' N; echo; for l in $(seq 1 18); do head -c 76 /dev/zero | tr '\0' n; echo; done; } > item.txt
  "$bin/vs6" /W < /dev/null > /dev/null
  cp short.dat vs6.dat
  "$bin/vsnews" add item.txt
  [ "$(stat -c %s vs6.dat)" = $((30 * 1469)) ] || { echo "vsnews add did not store the 30th item" >&2; exit 1; }
  cp full.dat vs6.dat
  [ "$("$bin/vsnews" export | grep -c '"number"')" = 30 ] || { echo "vsnews export did not give 30 items" >&2; exit 1; }
  [ "$("$bin/vsnews" html | grep -c '<pre class="screen"')" = 30 ] || { echo "vsnews html did not give 30 items" >&2; exit 1; }
}

. "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

measure() {
  local where=$1 board
  board=$(mktemp -d -p "$2")
  boards+=("$board")
  make_board "$board"
  : > w.us; : > add.us; : > export.us; : > html.us
  for _ in $(seq 1 "$runs"); do
    cp full.dat vs6.dat
    time_us "$bin/vs6" /W >> w.us
    time_us "$bin/vsnews" export >> export.us
    time_us "$bin/vsnews" html >> html.us
    cp short.dat vs6.dat
    : > vs6his.dat
    time_us "$bin/vsnews" add item.txt >> add.us
  done
  local w a e h
  w=$(median < w.us)
  a=$(median < add.us)
  e=$(median < export.us)
  h=$(median < html.us)
  echo "board on $where ($2), $runs runs each:"
  echo "  vs6 /W median:         ${w} us (the floor of the three below)"
  echo "  vsnews html median:    ${h} us"
  echo "  vsnews export median:  ${e} us"
  echo "  vsnews add median:     ${a} us"
  awk -v w="$w" -v a="$a" -v e="$e" -v h="$h" '
    function line(name, r, t) { printf "  %-21s %.2f (target: at most %s, %s)\n", name, r, t, r <= t ? "within target" : "OVER TARGET" }
    BEGIN {
    line("html / (vs6 /W):", h / w, 1.2)
    line("export / (vs6 /W):", e / w, 1.2)
    line("add / (vs6 /W):", a / w, 2) }'
}

boards=()
trap 'rm -rf "${boards[@]}"' EXIT
measure disk "${TMPDIR:-/tmp}"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then measure memory /dev/shm; fi
