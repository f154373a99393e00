#!/usr/bin/env bash
# An item added after a removal is readable: remove item 3 of 5, add one, and
# the new item 5 takes the colours of item 4 before it, not the black on black
# that the removal left in the freed slot; an item added to an empty board is
# yellow on black with light grey lines and text.
#
#   new_item_after_removal_test.sh <bin dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/tmux_lib.sh" "$1" "$2"

RECORD=1469
colours() { dd if="$BOARD/vs6.dat" bs=1 skip=$((($1 - 1) * RECORD)) count=4 status=none | od -An -tu1 | tr -s ' ' | sed 's/^ //'; }
header() { dd if="$BOARD/vs6.dat" bs=1 skip=$((($1 - 1) * RECORD + 5)) count=$2 status=none; }
add_item() {
  keys a
  wait_for "Please enter the news items' header"
  text "$1"
  keys Enter
  wait_for "Please enter the text of the news item"
  text "Readable at last"
  escape
  wait_for "Save this (Y/n) ?"
  keys y
  wait_for "Add News Bulletin"
}

make_board 5
start_vs6
to_main_menu
keys d
wait_for "Choose an item, or press 0 to continue"
text "3"
keys Enter
wait_for "Are you sure (Y/n) ??"
keys y
# The list goes on after the removal; 0 leaves it.
sleep 0.3
text "0"
keys Enter
wait_for "Add News Bulletin"
[ "$(($(stat -c %s "$BOARD/vs6.dat") / RECORD))" = 4 ] || fail "the removal did not leave four items"
add_item "After the removal"
[ "$(($(stat -c %s "$BOARD/vs6.dat") / RECORD))" = 5 ] || fail "the add did not make five items"
[ "$(header 5 17)" = "After the removal" ] || fail "item 5 is not the new one: '$(header 5 17)'"
[ "$(colours 5)" = "$(colours 4)" ] || fail "item 5 has colours $(colours 5), item 4 $(colours 4)"
[ "$(colours 5)" = "14 11 15 1" ] || fail "item 5 has colours $(colours 5)"
keys q
[ "$(wait_exit)" = 0 ] || fail "vs6 did not end normally"

# The first item of a board.
make_board 0
start_vs6
to_main_menu
add_item "The first"
[ "$(colours 1)" = "14 7 7 0" ] || fail "a first item has colours $(colours 1)"
keys q
[ "$(wait_exit)" = 0 ] || fail "vs6 did not end normally"
check_terminal_clean
echo "PASS: an item added after a removal takes the colours of the one before it"
