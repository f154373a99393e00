#!/usr/bin/env bash
# Terminals that cannot show the editor's screen: one column or one row short,
# without colour (TERM=dumb, vt100), TERM unset, or unknown to the terminal
# library, get a line that says what was found, one that says what is needed,
# then the VGA message, and exit code 2; the message stays readable after the
# program ended. A batch /W still runs in a small terminal, and a start-up
# error in a good one stays on the screen too.
#
#   small_terminal_test.sh <bin dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/tmux_lib.sh" "$1" "$2"

# what, the line that says what was found, start_vs6 arguments...
vga_refused() {
  local what=$1 found=$2
  shift 2
  start_vs6 "$@"
  local code
  code=$(wait_exit)
  [ "$code" = 2 ] || fail "$what: exit code $code, wanted 2"
  # What was found and what is needed, then the DOS lines, each a line of its
  # own, in this order.
  local line at=0 n
  for line in "vs6: the terminal is $found;" "vs6: the editor's screen needs at least 80 x 25 with colour." \
    "ERROR!" "VGA card/monitor not detected!" "This version of Vestamar requires a VGA card and" \
    "Monitor to operate properly. Earlier versions do" "not, however."; do
    n=$(T capture-pane -p -J -t s | grep -nxF -- "$line" | head -1 | cut -d: -f1)
    [ -n "$n" ] || fail "$what: the line '$line' is not on the screen after the run"
    [ "$n" -gt "$at" ] || fail "$what: the line '$line' stands before the one it follows"
    at=$n
  done
  check_terminal_clean
}

make_board 2
vga_refused "79 x 25" "79 x 25 (TERM=xterm-256color)" -x 79 -y 25
vga_refused "80 x 24" "80 x 24 (TERM=xterm-256color)" -x 80 -y 24
vga_refused "TERM=dumb" "80 x 25 (TERM=dumb, without colour)" -e TERM=dumb
vga_refused "TERM=vt100" "80 x 25 (TERM=vt100, without colour)" -e TERM=vt100
vga_refused "TERM unset" "80 x 25 (TERM not set)" -e TERM=
# A colour terminal by its name, but one the terminal library has no description
# of: refused too, rather than a run that draws where nobody can see it.
vga_refused "TERM=xterm-nosuchthing" "80 x 25 (TERM=xterm-nosuchthing, a type not known here)" \
  -e TERM=xterm-nosuchthing

# /W needs no screen: the bulletins are written in a terminal of any size.
start_vs6 -x 60 -y 20 /W
code=$(wait_exit)
[ "$code" = 0 ] || fail "/W in a 60 x 20 terminal: exit code $code"
if screen | grep -qF "VGA card"; then fail "/W was refused for the terminal's size"; fi
grep -qF "Text of item 02" "$BOARD"/*.[Aa][Ss][Cc] || fail "/W wrote no ASCII bulletin"
check_terminal_clean

# A start-up error is printed as lines that outlive the run.
rm "$BOARD/config.dat"
start_vs6
code=$(wait_exit)
[ "$code" = 1 ] || fail "without config.dat: exit code $code"
screen | grep -qxF "Config.dat configuration file not found!" || fail "the config.dat error is not on the screen"
check_terminal_clean
echo "PASS: small and colourless terminals"
