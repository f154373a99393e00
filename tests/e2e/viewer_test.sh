#!/usr/bin/env bash
# The bulletin viewer in a real terminal: opened from the main menu, paged with
# the arrows, Home, End and Tab (twelve items: 1, 5, 12), with clicks on its
# buttons, one step a click and repeating when held down, F1 and back, left by a click on Quit; then the same viewer as /V,
# which ends the program and gives the terminal back; control bytes and the
# upper half of code page 437 in an item shown as the PC shows them.
#
#   viewer_test.sh <bin dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/tmux_lib.sh" "$1" "$2"

# Waits until item n (1-based) is the one shown.
showing() {
  local want
  want=$(printf 'Text of item %02d' "$1")
  wait_for "$want"
  local k
  for k in 1 5 12 2 11; do
    [ "$k" = "$1" ] && continue
    if screen | grep -qF "$(printf 'Text of item %02d' "$k")"; then fail "item $k shown with item $1"; fi
  done
}

make_board 12
start_vs6
to_main_menu
keys v
showing 1
wait_for "Item 01"
wait_cells 23 3 11 "<"
wait_cells 23 16 24 ">"
wait_cells 23 29 37 "Quit"

keys Right
showing 2
keys Left
showing 1
keys Left  # stays on the first
showing 1
keys End
showing 12
keys Home
showing 1
keys Tab
showing 5
keys Tab
showing 12
keys Tab
showing 12

# The buttons by mouse.
keys Home
showing 1
click 20 23
showing 2
click 20 23
wait_for "Text of item 03"
click 7 23
showing 2

# One click, one step: a click held for 0.2 s moves one item. Held on, ">"
# repeats after half a second, then ten times a second, until it is let go.
current() { screen | grep -o 'Text of item [0-9]*' | head -1 | grep -o '[0-9]*$' | sed 's/^0//'; }
keys Home
showing 1
text $'\e[<0;20;23M'
sleep 0.2
text $'\e[<0;20;23m'
sleep 0.3
[ "$(current)" = 2 ] || fail "a click on '>' held for 0.2 s moved to item $(current)"
keys Home
showing 1
text $'\e[<0;20;23M'
sleep 0.8
text $'\e[<0;20;23m'
sleep 0.3
held=$(current)
[ "$held" -ge 3 ] || fail "holding '>' for 0.8 s moved only to item $held"
sleep 0.3
[ "$(current)" = "$held" ] || fail "the viewer went on moving after the button was let go"
keys Home Right
showing 2

# F1: the viewer's help, then the item again.
help_line=$(sed -n '/^@topic 5 /{n;p;q}' "$SRC/data/vs6.hlp" | sed 's/^ *//; s/ *$//')
keys F1
wait_for "$help_line"
keys Escape
showing 2

click 33 23
wait_cells 17 13 34 "View News Bulletin"
keys q
code=$(wait_exit)
[ "$code" = 0 ] || fail "vs6 ended with exit code $code"
check_terminal_clean

# /V: the viewer alone; leaving it ends the run.
start_vs6 /V
showing 1
keys End
showing 12
keys q
code=$(wait_exit)
[ "$code" = 0 ] || fail "vs6 /V ended with exit code $code"
check_terminal_clean
cmp -s <(board_items 12) "$BOARD/vs6.dat" || fail "the viewer changed vs6.dat"

# Control bytes in an item's text are shown as their PC glyphs: none of them
# reaches the terminal as a control (an ESC or a CR there would wreck the screen).
controls=$'\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x7f'
{ item "Controls" "[${controls}]"; item "Box" $'\xc9\xcd\xbb\xb0\xb1\xb2\xdb\x80\x82\xe1\xf8'; } > "$BOARD/vs6.dat"
start_vs6 /V
wait_for "[☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂]"
keys Right
wait_for "╔═╗░▒▓█Çéß°"
keys q
code=$(wait_exit)
[ "$code" = 0 ] || fail "vs6 /V on control bytes ended with exit code $code"
check_terminal_clean
echo "PASS: viewer in a terminal"
