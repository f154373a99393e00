#!/usr/bin/env bash
# The main menu of vs6 in a real terminal (tmux, UTF-8): the eight buttons in
# their places and colours, the close mark, F1 and back, W with its box, a
# click that opens the viewer, clicks in the item list and the box that the
# menu does not take for its own, Q; the terminal as it was afterwards. Then the
# close mark quits, and a terminal without Unicode gets line drawing.
#
#   main_menu_test.sh <bin dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/tmux_lib.sh" "$1" "$2"

make_board 3
start_vs6
to_main_menu

# Each caption inside its button's hit area (screen columns, row).
while IFS=: read -r r a b caption; do
  wait_cells "$r" "$a" "$b" "$caption"
done <<'BUTTONS'
8:13:34:Add News Bulletin
11:13:34:Delete News Bulletin
14:13:34:Edit News Bulletin
17:13:34:View News Bulletin
8:42:63:Colour Edit
11:42:63:Write Ansi/Ascii
14:42:63:Setup
17:42:63:Quit to OS
BUTTONS
[ "$(cells 1 2 2)" = "■" ] || fail "no close mark at (2, 1)"
# The frame is drawn with the PC's box characters, not stand-ins.
row 5 | grep -q "╔═*" || fail "the main screen's frame is not box drawing"
# Black text (16) on light grey (248) buttons, on the light blue (63) surface:
# the PC colours through the 256-colour palette.
coloured=$(T capture-pane -p -e -t s | sed -n 8p)
case $coloured in
  *$'\e[38;5;16m\e[48;5;248m'*'Add News Bulletin'*) ;;
  *) fail "the Add button is not black on light grey: $(printf %q "$coloured")" ;;
esac
case $coloured in *'48;5;63m'*) ;; *) fail "no light blue surface on row 8" ;; esac

# F1: the main menu's help, then the menu again.
help_line=$(sed -n '/^@topic 1 /{n;p;q}' "$SRC/data/vs6.hlp" | sed 's/^ *//; s/ *$//')
keys F1
wait_for "$help_line"
case $(cells 8 13 34) in *"Add News Bulletin"*) fail "the help does not cover the menu" ;; esac
keys Escape
wait_cells 8 13 34 "Add News Bulletin"
wait_cells 17 42 63 "Quit to OS"

# W: the bulletin files and the information box over the menu.
keys w
wait_for "ASCII, ANSI and AVATAR files have been saved"
wait_cells 5 17 31 "[ Information ]"
wait_for "Press a key..."
for ext in ANS AVT ASC; do
  ls "$BOARD" | grep -qi "\.$ext\$" || fail "no .$ext bulletin was written"
done
grep -qF "Text of item 03" "$BOARD"/*.[Aa][Ss][Cc] || fail "the ASCII bulletin lacks item 3"
keys Space
wait_gone "ASCII, ANSI and AVATAR files have been saved"
wait_cells 11 42 63 "Write Ansi/Ascii"

# A click on "View News Bulletin" opens the viewer on item 1; q comes back.
click 20 17
wait_for "Item 01"
wait_for "Text of item 01"
keys q
wait_cells 17 13 34 "View News Bulletin"

# A click counts only on the screen that showed it: clicks in the item list
# (on the cell of the hidden View button, and on the close mark) and in the box
# after writing (on Add's cell) are gone when the main menu is back.
keys e
wait_for "Choose the news item to edit or 0 to continue"
click 20 17
click 2 1
sleep 0.3
keys 0 Enter
wait_cells 17 13 34 "View News Bulletin"
keys w
wait_for "ASCII, ANSI and AVATAR files have been saved"
click 20 8
sleep 0.3
keys Enter
wait_gone "ASCII, ANSI and AVATAR files have been saved"
wait_cells 8 13 34 "Add News Bulletin"
sleep 0.5
if screen | grep -qF "Item 01"; then fail "the click in the item list opened the viewer"; fi
if screen | grep -qF "Please enter the news items' header"; then fail "the click in the box opened Add"; fi
[ ! -f "$WORK/exit" ] || fail "the close mark clicked in the item list ended vs6"

# Keys that are no button change nothing.
keys x 7 F2
sleep 0.3
wait_cells 8 13 34 "Add News Bulletin"

keys Q
code=$(wait_exit)
[ "$code" = 0 ] || fail "vs6 ended with exit code $code after Q"
check_terminal_clean
cmp -s <(board_items 3) "$BOARD/vs6.dat" ||
  fail "vs6.dat changed in a session that changed nothing"

# The close mark quits as well.
start_vs6
to_main_menu
click 2 1
code=$(wait_exit)
[ "$code" = 0 ] || fail "vs6 ended with exit code $code after the close mark"
check_terminal_clean

# Without Unicode (C locale) the frame comes in the terminal's line drawing and
# nothing but ASCII is sent.
start_vs6 -e LC_ALL=C
to_main_menu
wait_cells 11 13 34 "Delete News Bulletin"
T capture-pane -p -e -t s | sed -n 5p | grep -q $'\x0e' || fail "the frame is not in the line-drawing set"
if screen | LC_ALL=C grep -q $'[\x80-\xff]'; then fail "non-ASCII characters reached a C-locale terminal"; fi
keys q
code=$(wait_exit)
[ "$code" = 0 ] || fail "vs6 ended with exit code $code in the C locale"
check_terminal_clean
echo "PASS: main menu in a terminal"
