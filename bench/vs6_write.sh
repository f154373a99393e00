#!/usr/bin/env bash
# Times `vs6 /W` on a board of 30 full items (every header and text line at its
# full length) against its floor, a C program (vs6_floor.c) that makes the same
# three durable writes of the same bytes and loads the same shared libraries as
# the vs6 under test, run the same number of times in the same session, and
# prints both medians and their ratio, then what one run of each costs in
# system calls, page faults and instructions. The target: at most 1.15 times
# the floor, on a disk and in memory.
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
  mkdir ready
  cp NEWS.ANS NEWS.AVT NEWS.ASC ready/
  "$floor" ready NEWS.ANS NEWS.AVT NEWS.ASC
  cmp -s NEWS.ANS ready/NEWS.ANS || { echo "the floor did not write the same bytes" >&2; exit 1; }
}

# The floor loads what vs6 loads: every shared library vs6 names, called or not.
build_floor() {
  local libs=() lib
  for lib in $(readelf -d "$vs6" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    case $lib in libc.so.*|ld-linux*) ;; *) libs+=("-l:$lib") ;; esac
  done
  local pie=()
  readelf -h "$vs6" | grep -q 'DYN' && pie=(-fPIE -pie)
  cc -O2 "${pie[@]}" -D_FORTIFY_SOURCE=2 -Wl,-z,relro -Wl,-z,now -o "$1" "$(dirname "${BASH_SOURCE[0]}")/vs6_floor.c" \
    -Wl,--no-as-needed "${libs[@]}"
}

. "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

# Interleaved, so that both see the same machine at the same moments.
measure() {
  local where=$1 board
  board=$(mktemp -d -p "$2")
  boards+=("$board")
  make_board "$board"
  : > "$board/floor.us"
  : > "$board/vs6.us"
  for _ in $(seq 1 "$runs"); do
    time_us "$floor" ready NEWS.ANS NEWS.AVT NEWS.ASC >> "$board/floor.us"
    time_us "$vs6" /W >> "$board/vs6.us"
  done
  local f v r
  f=$(median < "$board/floor.us")
  v=$(median < "$board/vs6.us")
  # Each run of vs6 against the floor's run just before it, so that a change
  # in the machine's load between pairs does not move the figure.
  r=$(paste "$board/floor.us" "$board/vs6.us" | awk '{ printf "%.4f\n", $2 / $1 }' | sort -n |
      awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  echo "board on $where ($2), $runs runs each:"
  echo "  floor median:      ${f} us"
  echo "  vs6 /W median:     ${v} us"
  awk -v r="$r" 'BEGIN { printf "  vs6 /W / floor:    %.2f, median of the pairs (target: at most 1.15, %s)\n", r, r <= 1.15 ? "within target" : "OVER TARGET" }'
  counts
}

# What one run of each costs besides its time, where the tools are there:
# system calls (strace), minor page faults (GNU time), instructions (callgrind).
counts() {
  local what
  for what in floor vs6; do
    local run=("$floor" ready NEWS.ANS NEWS.AVT NEWS.ASC)
    [ "$what" = vs6 ] && run=("$vs6" /W)
    local line="  $what:"
    while [ ${#line} -lt 20 ]; do line+=" "; done
    if command -v strace > /dev/null; then
      line+="$(strace -f -c -o /dev/stdout "${run[@]}" < /dev/null 2> /dev/null | awk '$NF == "total" { print $(NF - 2) }') system calls"
    fi
    if [ -x /usr/bin/time ]; then
      line+=", $(/usr/bin/time -f %R "${run[@]}" < /dev/null 2>&1 > /dev/null | tail -1) page faults"
    fi
    if command -v valgrind > /dev/null; then
      line+=", $(valgrind --tool=callgrind --callgrind-out-file=/dev/null "${run[@]}" < /dev/null 2>&1 > /dev/null |
                 sed -n 's/.*refs: *//p') instructions"
    fi
    echo "$line"
  done
}

boards=()
scratch=$(mktemp -d)
trap 'rm -rf "${boards[@]}" "$scratch"' EXIT
floor=$scratch/vs6_floor
build_floor "$floor"
# On a disk every bulletin is flushed to it before it replaces the old one, so
# the disk's flush time is part of the figure; in memory only the program's
# own work is.
measure disk "${TMPDIR:-/tmp}"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then measure memory /dev/shm; fi
