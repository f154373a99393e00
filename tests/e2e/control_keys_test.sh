#!/usr/bin/env bash
# Keys that a Unix terminal keeps for itself, and Alt keys, while an item is
# typed in a real terminal (tmux): Ctrl-\ does not end vs6 (no SIGQUIT),
# Ctrl-S does not freeze the screen (no flow control), and the item typed
# around them is saved byte for byte. Alt+N and Alt+Y are keys of their own,
# not Esc and a letter: the text stays and no question is asked. In the main
# menu, Alt+S does not open Setup. Typed glyphs of control codes are no keys,
# except at setup's line character, which takes them as characters.
#
#   control_keys_test.sh <bin dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/tmux_lib.sh" "$1" "$2"

RECORD=1469
# The stored text of item N's header (0) or line L (1 to 18), without the
# padding after it.
field() {
  local n=$1 l=$2 offset size
  if [ "$l" = 0 ]; then offset=4 size=70; else offset=$((83 + (l - 1) * 77)) size=76; fi
  offset=$(((n - 1) * RECORD + offset))
  local len
  len=$(od -An -tu1 -j "$offset" -N1 "$BOARD/vs6.dat" | tr -d ' ')
  ((len <= size)) || fail "item $n field $l: length $len"
  dd if="$BOARD/vs6.dat" bs=1 skip=$((offset + 1)) count="$len" 2>/dev/null | sed 's/ *$//'
}
items() { echo $(($(stat -c %s "$BOARD/vs6.dat") / RECORD)); }
add_item() {
  keys a
  wait_for "Please enter the news items' header"
}

make_board 3

# Ctrl-\ and Ctrl-S (and Ctrl-Q) in the header and in the text.
start_vs6
to_main_menu
add_item
text "Head"
keys 'C-\'
text "er"
keys C-s
text " line"
wait_for "Header line"
keys Enter
wait_for "Please enter the text of the news item"
text "first"
keys C-s
# With flow control on, nothing typed after Ctrl-S would show until Ctrl-Q.
text " second"
wait_for "first second"
keys 'C-\'
text " third"
wait_for "first second third"
keys C-q
text " end"
wait_for "first second third end"
[ ! -f "$WORK/exit" ] || fail "vs6 ended while the item was typed (exit $(cat "$WORK/exit"))"
escape
wait_for "Save this (Y/n) ?"
keys y
wait_cells 8 13 34 "Add News Bulletin"
[ "$(items)" = 4 ] || fail "vs6.dat holds $(items) items, wanted 4"
[ "$(field 4 0)" = "Header line" ] || fail "header saved as '$(field 4 0)'"
[ "$(field 4 1)" = "first second third end" ] || fail "text saved as '$(field 4 1)'"
[ -z "$(field 4 2)" ] || fail "line 2 saved as '$(field 4 2)'"
cmp -s <(board_items 3) <(head -c $((3 * RECORD)) "$BOARD/vs6.dat") || fail "items 1 to 3 changed"

# Alt+N and Alt+Y while the text is typed: keys the editor ignores.
add_item
text "Alt keys"
keys Enter
wait_for "Please enter the text of the news item"
text "kept"
keys M-n
text " text"
keys M-y
text " here"
wait_for "kept text here"
sleep 0.3
screen | grep -qF "Save this" && fail "Alt+N or Alt+Y ended the text editor"
escape
wait_for "Save this (Y/n) ?"
keys y
wait_cells 8 13 34 "Add News Bulletin"
[ "$(items)" = 5 ] || fail "vs6.dat holds $(items) items, wanted 5"
[ "$(field 5 0)" = "Alt keys" ] || fail "header saved as '$(field 5 0)'"
[ "$(field 5 1)" = "kept text here" ] || fail "text saved as '$(field 5 1)'"

# Alt+S in the main menu is no S: Setup does not open.
keys M-s
sleep 0.5
screen | grep -qF "Setup Info" && fail "Alt+S opened Setup"
wait_cells 8 13 34 "Add News Bulletin"

# Typed or pasted glyphs of control codes (← is 1Bh, ♪ 0Dh, • 07h) are
# characters the header and the text cannot hold: ignored, never Esc or Enter.
add_item
text "Gl←y♪ph"
sleep 0.3
screen | grep -qF "Please enter the text of the news item" && fail "a ♪ typed in the header ended it"
keys Enter
wait_for "Please enter the text of the news item"
text "x←•y♪z"
wait_for "xyz"
sleep 0.3
screen | grep -qF "Save this" && fail "a typed ← ended the text editor"
escape
wait_for "Save this (Y/n) ?"
keys y
wait_cells 8 13 34 "Add News Bulletin"
[ "$(items)" = 6 ] || fail "vs6.dat holds $(items) items, wanted 6"
[ "$(field 6 0)" = "Glyph" ] || fail "header saved as '$(field 6 0)'"
[ "$(field 6 1)" = "xyz" ] || fail "text saved as '$(field 6 1)'"

# At setup's line character a typed ☺ is the character of code 1; an arrow
# or PgDn changes nothing there, and PgDn's second code (81, Q) does not
# leave the setup screen.
line_char() { od -An -tu1 -N1 "$BOARD/config.dat" | tr -d ' '; }
keys s
wait_for "Setup Info"
keys 1
wait_for "Enter the character to be used to make the lines"
text "☺"
sleep 0.3
keys 1
sleep 0.3
keys Left
sleep 0.3
keys 1
sleep 0.3
keys PageDown
sleep 0.3
keys 1
sleep 0.3
keys Home
sleep 0.5
keys 2
wait_for "Enter the prompt to use at the bottom of each news item"
keys Enter
sleep 0.3
keys q
wait_cells 8 13 34 "Add News Bulletin"

# Ctrl-\ in the main menu ends nothing either; q still quits, cleanly.
keys 'C-\'
sleep 0.3
[ ! -f "$WORK/exit" ] || fail "Ctrl-\\ ended vs6 in the main menu"
keys q
code=$(wait_exit)
[ "$code" = 0 ] || fail "exit code $code after q"
check_terminal_clean
[ "$(line_char)" = 1 ] || fail "config.dat holds line character $(line_char), wanted 1 (the typed ☺)"
echo "PASS: control keys and Alt keys"
