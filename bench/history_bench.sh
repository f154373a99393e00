#!/usr/bin/env bash
# The history processor:
#   - `vs6his /W` (the three listing files) against its floor, three
#     `dd conv=fsync` putting the same three files' bytes on the disk the same
#     durable way, on histories of 100,000, 1,000,000 and 4,000,000 records
#     (7.7 to 308 MB); target: at most 1.2 times as long at each size;
#   - `vs6his /D30` on a history of a million records, half of it old, against
#     `cp` of it, target: at most 3 times as long;
#   - peak memory of both, on a tenth of that history and on the whole: flat.
# Runs are interleaved so that both sides see the machine at the same moments;
# medians are compared. The data is made here, dated from today's date.
#
#   bench/history_bench.sh [build-folder] [runs] [sizes]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
sizes=${3:-100000 1000000 4000000}
vs6his="$(cd "$build" && pwd)/bin/vs6his"
[ -x "$vs6his" ] || { echo "no vs6his in $build/bin" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d -p "${TMPDIR:-/tmp}" history_bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

# A history of n records, one today and one 400 days ago by turns, so that
# /D30 purges exactly half. Events are 20 to 60 characters long.
make_history() {
  perl -e '
    my ($n) = @ARGV;
    my @t = localtime(time); my @o = localtime(time - 400 * 86400);
    my $today = pack("vvv", $t[3], $t[4] + 1, $t[5] + 1900);
    my $old = pack("vvv", $o[3], $o[4] + 1, $o[5] + 1900);
    for my $i (0 .. $n - 1) {
      my $e = "News item $i: " . ("x" x (($i * 7) % 41 + 5));
      print(($i % 2 ? $today : $old), pack("C", length $e), $e, "\0" x (70 - length $e));
    }' "$1"
}

now_us() { echo "${EPOCHREALTIME/./}"; }
. "$(dirname "${BASH_SOURCE[0]}")/timing.sh"
med() { printf '%s\n' "$@" | median; }

# /W against its floor on a history of n records: the medians of the
# interleaved and of the back-to-back runs, and the listings' size.
listings_against_floor() {  # n
  local n=$1 board="$work/w$1" f
  mkdir -p "$board/ready"
  make_history "$n" > "$board/vs6his.dat"
  [ "$(stat -c %s "$board/vs6his.dat")" = $((n * 77)) ] || { echo "bad history of $n" >&2; exit 1; }
  cd "$board"
  # The floor's input: the listings of this history, made once.
  "$vs6his" /W < /dev/null > /dev/null
  [ "$(wc -l < NEWSHIS.ASC)" = $((n + 3)) ] || { echo "the listing does not hold every record" >&2; exit 1; }
  cp NEWSHIS.ANS NEWSHIS.AVT NEWSHIS.ASC ready/
  floor() {
    for f in NEWSHIS.ANS NEWSHIS.AVT NEWSHIS.ASC; do
      dd if="ready/$f" of="floor.$f" bs=1M conv=fsync status=none
    done
  }
  local listing=() floor_w=() listing_b=() floor_b=() t0 t1
  for _ in $(seq 1 "$runs"); do
    t0=$(now_us); "$vs6his" /W < /dev/null > /dev/null; t1=$(now_us); listing+=($((t1 - t0)))
    t0=$(now_us); floor; t1=$(now_us); floor_w+=($((t1 - t0)))
  done
  # The same again with each side run back to back, where neither finds the
  # other's writes still going to disk.
  for _ in $(seq 1 "$runs"); do
    t0=$(now_us); "$vs6his" /W < /dev/null > /dev/null; t1=$(now_us); listing_b+=($((t1 - t0)))
  done
  for _ in $(seq 1 "$runs"); do
    t0=$(now_us); floor; t1=$(now_us); floor_b+=($((t1 - t0)))
  done
  echo "$(med "${listing[@]}") $(med "${floor_w[@]}") $(med "${listing_b[@]}") $(med "${floor_b[@]}") $(cat ready/* | wc -c)"
  cd "$work"
  rm -rf "$board"
}

mkdir "$work/board" "$work/small"
make_history 1000000 > "$work/history.dat"
make_history 100000 > "$work/small/history.dat"
size=$(stat -c %s "$work/history.dat")
[ "$size" = 77000000 ] || { echo "bad history: $size bytes" >&2; exit 1; }

cd "$work/board"
h="$work/history.dat"
purge=() copy=() purge_b=() copy_b=()
for _ in $(seq 1 "$runs"); do
  cp "$h" vs6his.dat
  t0=$(now_us); "$vs6his" /D30 < /dev/null > "$work/ages.txt"; t1=$(now_us)
  purge+=($((t1 - t0)))
  t0=$(now_us); cp "$h" "$work/copy.dat"; t1=$(now_us)
  copy+=($((t1 - t0)))
  [ "$(stat -c %s vs6his.dat)" = $((size / 2)) ] || { echo "the purge did not keep half" >&2; exit 1; }
  [ "$(wc -l < "$work/ages.txt")" = 1000001 ] || { echo "the purge did not show every age" >&2; exit 1; }
done
for _ in $(seq 1 "$runs"); do
  cp "$h" vs6his.dat
  t0=$(now_us); "$vs6his" /D30 < /dev/null > "$work/ages.txt"; t1=$(now_us); purge_b+=($((t1 - t0)))
done
for _ in $(seq 1 "$runs"); do
  t0=$(now_us); cp "$h" "$work/copy.dat"; t1=$(now_us); copy_b+=($((t1 - t0)))
done
rm -f "$work/copy.dat"
cd "$work"

ms() { awk -v u="$1" 'BEGIN { printf "%.1f ms", u / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t ? "within target" : "OVER TARGET") }'; }

pm=$(med "${purge[@]}"); km=$(med "${copy[@]}"); pb=$(med "${purge_b[@]}"); kb=$(med "${copy_b[@]}")
pr=$(ratio "$pm" "$km"); prb=$(ratio "$pb" "$kb")

# Peak memory, on a tenth of the history and on the whole.
if [ -x /usr/bin/time ]; then
  maxrss() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
else
  c++ -O2 -o "$work/maxrss" "$here/history_maxrss.cpp"
  maxrss() { "$work/maxrss" "$@" 2>&1 >/dev/null | tail -1; }
fi
rss() {  # history job
  cd "$work/board"; cp "$1" vs6his.dat; maxrss "$vs6his" "$2" < /dev/null
}
w_small=$(rss "$work/small/history.dat" /W); w_big=$(rss "$h" /W)
d_small=$(rss "$work/small/history.dat" /D30); d_big=$(rss "$h" /D30)
rm -rf "$work/board" "$work/small" "$h"

status=0
echo "medians of $runs runs: interleaved | back to back"
for n in $sizes; do
  read -r lm cm lb cb bytes < <(listings_against_floor "$n")
  lr=$(ratio "$lm" "$cm"); lrb=$(ratio "$lb" "$cb")
  echo "listings of $n records ($bytes bytes in 3 files, each flushed to disk)"
  echo "          vs6his /W   $(ms "$lm") | $(ms "$lb")"
  echo "          dd floor    $(ms "$cm") | $(ms "$cb")  (the same bytes, three dd conv=fsync)"
  echo "          ratio $lr | $lrb, target 1.2: $(verdict "$lr" 1.2) | $(verdict "$lrb" 1.2)"
  awk -v a="$lr" -v b="$lrb" 'BEGIN { exit !(a > 1.2 || b > 1.2) }' && status=1
done
echo "purge of 1,000,000 records ($size bytes)"
echo "          vs6his /D30 $(ms "$pm") | $(ms "$pb")  (500,000 kept and flushed to disk, 1,000,001 lines shown)"
echo "          cp          $(ms "$km") | $(ms "$kb")"
echo "          ratio $pr | $prb, target 3: $(verdict "$pr" 3) | $(verdict "$prb" 3)"
echo "memory    max RSS /W   ${w_small} KB on 100,000 records, ${w_big} KB on 1,000,000"
echo "          max RSS /D30 ${d_small} KB on 100,000 records, ${d_big} KB on 1,000,000"
exit $status
