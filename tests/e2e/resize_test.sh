#!/usr/bin/env bash
# The terminal resized during a run: made smaller than 80 x 25 it shows a short
# notice and takes no keys (nothing is typed blind); made large enough again it
# shows the editor as it was, and the item being typed is saved whole. A larger
# terminal shows the screen unchanged at its top left.
#
#   resize_test.sh <bin dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/tmux_lib.sh" "$1" "$2"

make_board 3
start_vs6
to_main_menu
keys a
wait_for "Please enter the news items' header"
text "Resized header"
keys Enter
wait_for "Please enter the text of the news item"
text "Typed before"
wait_for "Typed before"

T resize-window -t s -x 70 -y 20
wait_for "The terminal is too small (70 x 20)."
wait_gone "Typed before"
text "blind"
sleep 0.3
T resize-window -t s -x 80 -y 24
wait_for "The terminal is too small (80 x 24)."
T resize-window -t s -x 80 -y 25
wait_for "Typed before"
wait_for "Resized header"
wait_gone "too small"
if screen | grep -qF "blind"; then fail "keys typed into the notice reached the editor"; fi

# Larger: the same screen, at the top left.
before=$(screen)
T resize-window -t s -x 100 -y 30
sleep 0.5
wait_for "Typed before"
left80() { while IFS= read -r line; do printf '%s\n' "${line:0:80}"; done | sed 's/ *$//'; }
[ "$(screen | head -25 | left80)" = "$(printf '%s\n' "$before" | left80)" ] ||
  fail "the screen changed in a larger terminal"
T resize-window -t s -x 80 -y 25

text " and after"
wait_for "Typed before and after"
sleep 0.2
keys Escape
wait_for "Save this (Y/n) ?"
keys y
wait_cells 8 13 34 "Add News Bulletin"
keys q
code=$(wait_exit)
[ "$code" = 0 ] || fail "vs6 ended with exit code $code"
check_terminal_clean

[ "$(stat -c %s "$BOARD/vs6.dat")" = $((4 * 1469)) ] || fail "vs6.dat does not hold four items"
record=$(tail -c 1469 "$BOARD/vs6.dat" | tr '\0' ' ')
case $record in *"Resized header"*"Typed before and after"*) ;; *) fail "the new item is not as typed" ;; esac
case $record in *blind*) fail "the keys typed into the notice were stored" ;; esac
echo "PASS: resizing the terminal"
