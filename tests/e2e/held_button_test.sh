#!/usr/bin/env bash
# A key typed while a mouse button is held over the text area lands at the
# pointer, in the add flow and in the edit flow alike: both come to the text
# editor from line input with the pointer hidden, and the button pressed there
# must count while the editor's screen is up. Every key typed with the button
# still held goes there too; once it is let go, keys go on at the cursor.
#
#   held_button_test.sh <bin dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/tmux_lib.sh" "$1" "$2"

RECORD=1469
# Text line L of item n as stored (76 characters once saved: trailing spaces
# kept), read from vs6.dat.
stored_line() {
  local n=$1 l=$2 off
  off=$(((n - 1) * RECORD + 4 + 71 + 8 + (l - 1) * 77))
  dd if="$BOARD/vs6.dat" bs=1 skip=$((off + 1)) count=76 status=none | sed 's/ *$//'
}
press() { text $'\e[<0;'"$1;$2"'M'; }
release() { text $'\e[<0;'"$1;$2"'m'; }

# held FLOW: the pointer held at screen (50, 8) (text line 3, character 47)
# while "x" and then "y" are typed: each lands at the pointer, so "y" takes the
# place of "x"; let go, "z" goes on at the cursor, after the "y". The screen and
# the stored item both show it.
held() {
  local flow=$1 n
  press 50 8
  sleep 0.2
  text "x"
  wait_cells 8 50 50 "x"
  text "y"
  wait_cells 8 50 51 "y"
  release 50 8
  sleep 0.2
  text "z"
  wait_cells 8 50 52 "yz"
  [ "$(cells 6 4 6 | sed 's/ *$//')" = "$(
    [ "$flow" = add ] && echo "" || echo "Tex")" ] || fail "$flow flow: a held key landed on line 1 as well: '$(cells 6 4 10)'"
  escape
  wait_for "Save this (Y/n) ?"
  keys y
  wait_for "Add News Bulletin"
  n=$([ "$flow" = add ] && echo 2 || echo 1)
  [ "$(stored_line "$n" 3)" = "$(printf '%46syz' '')" ] ||
    fail "$flow flow: item $n line 3 stored as '$(stored_line "$n" 3)'"
}

make_board 1
start_vs6
to_main_menu

# Add: header, then the text area.
keys a
wait_for "Please enter the news items' header"
text "Added"
keys Enter
wait_for "Please enter the text of the news item"
held add

# Edit item 1: chooser, keep the header, then the text area.
keys e
wait_for "Choose an item, or press 0 to continue"
text "1"
keys Enter
wait_for "Edit the Header"
keys Enter
wait_for "Edit the Text"
held edit
[ "$(stored_line 1 1)" = "Text of item 01" ] || fail "edit flow: line 1 became '$(stored_line 1 1)'"

keys q
[ "$(wait_exit)" = 0 ] || fail "vs6 did not end normally"
check_terminal_clean
echo "PASS: a key typed with the button held lands at the pointer, in the add and the edit flow"
