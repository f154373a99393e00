#!/usr/bin/env bash
# Seeds for the fuzz targets, made from the same fixtures the tests use: the
# shipped config.dat, the demo board's news, a few history records, command
# lines and key sequences. Written fresh into SEED_DIR/<target>/.
#
#   bash tests/fuzz/make_seeds.sh BUILD_DIR SEED_DIR
set -euo pipefail
build="$1"
seeds="$2"
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rm -rf "$seeds"
mkdir -p "$seeds"

seed() {  # seed TARGET NAME: the bytes on stdin
  mkdir -p "$seeds/$1"
  cat > "$seeds/$1/$2"
}

# A 77-byte history record: day, month, year (little-endian words), the event.
history_record() {
  local day=$1 month=$2 year=$3 event=$4
  printf "\\x$(printf %02x $((day & 255)))\\x$(printf %02x $((day >> 8)))"
  printf "\\x$(printf %02x $((month & 255)))\\x$(printf %02x $((month >> 8)))"
  printf "\\x$(printf %02x $((year & 255)))\\x$(printf %02x $((year >> 8)))"
  printf "\\x$(printf %02x ${#event})%s" "$event"
  head -c $((70 - ${#event})) /dev/zero
}

news="$(mktemp)"
trap 'rm -f "$news"' EXIT
"$build/bin/make_demo_news" "$src/data/demo_news.txt" "$news"

# records: a news item, the settings, a history record, an old-release record.
head -c 1469 "$news" | seed records news_item
seed records config < "$build/share/config.dat"
history_record 5 3 1995 "Board moved" | seed records history
{ head -c 1230 "$news"; } | seed records legacy_item

for limit_and_day in "20 10" "30 74" "200 255"; do
  set -- $limit_and_day
  { printf "\\x$(printf %02x $1)\\x$(printf %02x $2)"
    history_record 5 3 1995 "Board moved"; history_record 1 1 1995 "Old"
    history_record 15 12 1994 "Older"; printf 'part'; } | seed purge "limit_$1"
done
{ history_record 5 3 1995 "Board moved"; history_record 15 12 1995 ""
  history_record 1 1 2000 "$(printf 'x%.0s' $(seq 70))"; } | seed listing three_records
: | seed listing empty

for line in "/W" "/D30 /W /P" "-lnews.dat /d" "/Lvery/long/../name.dat /? /V" "/D\$1E" "/D-12 /X"; do
  printf '%s' "$line" | seed switches "$(printf '%s' "$line" | md5sum | cut -c1-8)"
done

# import: the demo board's export, and a few documents that the import must
# refuse (nested deep, a key twice, a number out of range).
board="$(mktemp -d)"
cp "$build/share/config.dat" "$board/config.dat"
cp "$news" "$board/vs6.dat"
"$build/bin/vsnews" -C "$board" export | seed import demo_export
rm -rf "$board"
printf '{"format":"vestamar-news","version":1,"items":%s}' "$(printf '[%.0s' $(seq 40))" | seed import deep
printf '{"format":"vestamar-news","version":1,"version":1,"items":[]}' | seed import key_twice
printf '{"format":"vestamar-news","version":1e400,"items":[]}' | seed import huge_number

# Anything else a target wants lies beside it as <target>.seeds: one seed per
# line, with printf escapes.
for list in "$src"/tests/fuzz/*.seeds; do
  [ -e "$list" ] || continue
  target="$(basename "$list" .seeds)"
  n=0
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    n=$((n + 1))
    printf "$line" | seed "$target" "line_$n"
  done < "$list"
done

# The editor on the demo board: five items and a part of a sixth, the shipped
# settings, then a few keys.
{ printf '\x72\x02'; head -c 7296 "$news"; cat "$build/share/config.dat"; head -c 12 /dev/zero
  printf 'VA\rMore news\rText\x1bYQ'; } | seed editor_flow demo_board

# The help service: the shipped help, on topics 1 and 4, scrolled.
{ printf '\x00\x0a'; cat "$src/data/vs6.hlp"; } | seed help shipped_topic_1
{ printf '\x03\x13'; cat "$src/data/vs6.hlp"; } | seed help shipped_topic_4
