#!/usr/bin/env bash
# Times `vs6 /W` on a board of 30 full items (every header and text line at its
# full length) against /bin/true, run the same number of times in the same
# session, and prints both medians and their ratio. The target: a ratio of at
# most 3, i.e. the bulletin work costs no more than twice a bare process start.
#
#   bench/vs6_write.sh [build-folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-200}
vs6="$(cd "$build" && pwd)/bin/vs6"
[ -x "$vs6" ] || { echo "no vs6 in $build/bin" >&2; exit 1; }

# A length-prefixed string of capacity n, filled to n with the character c.
field() { printf "\\x$(printf %02x "$1")"; head -c "$1" /dev/zero | tr '\0' "$2"; }
# Little-endian 16-bit number.
u16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8)))"; }

make_board() {
  cd "$1"
  {
    for i in $(seq 1 30); do
      printf '\x0e\x09\x07\x01'               # header, line, text, background colour
      field 70 H
      u16 $((i % 28 + 1)); u16 $((i % 12 + 1)); u16 1995; u16 0
      for l in $(seq 1 18); do field 76 t; done
    done
  } > vs6.dat
  {
    printf '\xc4\x01'                         # line character, justification
    field 40 P                                # the prompt at its full 40 characters
    head -c 31 /dev/zero                      # reserved
    printf '\x00'                             # Ezycom off
    printf '\x08NEWS.ANS\0\0\0\0'
    printf '\x08NEWS.AVT\0\0\0\0'
    printf '\x08NEWS.ASC\0\0\0\0'
    printf '\x00\x00'                         # printer off, history off
  } > config.dat
  echo "Help for the benchmark board." > vs6.hlp
  [ "$(stat -c %s vs6.dat)" = $((30 * 1469)) ] || { echo "bad vs6.dat" >&2; exit 1; }
  [ "$(stat -c %s config.dat)" = 116 ] || { echo "bad config.dat" >&2; exit 1; }
  "$vs6" /W < /dev/null > /dev/null
  [ "$(tr -cd '\001' < NEWS.ASC | wc -c)" = 30 ] || { echo "vs6 /W did not write 30 pages" >&2; exit 1; }
}

. "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

# Interleaved, so that both see the same machine at the same moments.
measure() {
  local where=$1 board
  board=$(mktemp -d -p "$2")
  boards+=("$board")
  make_board "$board"
  : > "$board/true.us"
  : > "$board/vs6.us"
  for _ in $(seq 1 "$runs"); do
    time_us /bin/true >> "$board/true.us"
    time_us "$vs6" /W >> "$board/vs6.us"
  done
  local t v
  t=$(median < "$board/true.us")
  v=$(median < "$board/vs6.us")
  echo "board on $where ($2), $runs runs each:"
  echo "  /bin/true median:  ${t} us"
  echo "  vs6 /W median:     ${v} us"
  awk -v v="$v" -v t="$t" 'BEGIN { printf "  ratio:             %.2f (target: at most 3)\n", v / t }'
}

boards=()
trap 'rm -rf "${boards[@]}"' EXIT
# On a disk every bulletin is flushed to it before it replaces the old one, so
# the disk's flush time is part of the figure; in memory only the program's
# own work is.
measure disk "${TMPDIR:-/tmp}"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then measure memory /dev/shm; fi
