#!/usr/bin/env bash
# The board's Atom feed in a real feed reader: newsboat, in a terminal under
# tmux, reads the feed of `vsnews feed` from a file:// URL, and each article
# shows the item's text line for line, the blanks at the start of a line and
# a box drawn in line characters kept, as `vsnews show` prints it. Exit 77
# (skipped) without newsboat.
#
#   feed_reader_test.sh <bin dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/tmux_lib.sh" "$1" "$2"
command -v newsboat > /dev/null || { echo "SKIP: newsboat is not installed"; exit 77; }

mkdir -p "$BOARD"
cp "$SHARE/config.dat" "$BOARD/"
cd "$BOARD"
# Each item: its header, then its text, as `vsnews add` reads them.
printf '%s\n' "A box" "╔══════════════╗" "║  Line 2 up   ║" "╚══════════════╝" | "$BIN/vsnews" add
printf '%s\n' "Centred" "         Ñandú über alles" "           indented ±5°" "" "   a   b    c" | "$BIN/vsnews" add
"$BIN/vsnews" feed --url "file://$BOARD/news.html" --output "$WORK/feed.xml"
echo "file://$WORK/feed.xml" > "$WORK/urls"
: > "$WORK/newsboat.conf"

T -f /dev/null new-session -d -x 200 -y 30 -s s \
  "HOME='$WORK' newsboat -u '$WORK/urls' -c '$WORK/cache.db' -C '$WORK/newsboat.conf' -r"
wait_for "(2/2) News"
keys Enter
wait_for "Articles in feed"

# The article of item n: the lines after the blank line under "Link:", down to
# the first row newsboat leaves empty (~).
article() {
  screen | awk '/^Link: / { link = 1; next } link && !started && $0 == "" { started = 1; next }
                started && /^~/ { exit } started { print }' | sed 's/ *$//'
}
for n in 1 2; do
  [ "$n" = 1 ] || keys Down
  keys Enter
  wait_for "Link: file://$BOARD/news.html#news-"
  want=$("$BIN/vsnews" show "$n" | tail -n +2)
  got=$(article)
  [ "$got" = "$want" ] || fail "item $n: newsboat shows
$got
--- wanted:
$want"
  keys q
  wait_for "Articles in feed"
done
echo "PASS: newsboat shows every line of the feed's items"
