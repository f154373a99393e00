#!/usr/bin/env bash
# Signals that end a full-screen run: SIGHUP (a dropped connection) and SIGTERM
# end vs6 by that signal, give the terminal back as it was, and leave vs6.dat as
# last saved, even halfway through typing an item (whose text is kept aside).
# Ctrl-C (SIGINT) ends nothing. A terminal that goes away altogether ends the
# run as well.
#
#   hangup_test.sh <bin dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/tmux_lib.sh" "$1" "$2"

table_intact() {
  cmp -s <(board_items 3) "$BOARD/vs6.dat" || fail "$1: vs6.dat is not as last saved"
}

make_board 3

# SIGHUP in the idle main menu.
start_vs6
to_main_menu
kill -HUP "$(vs6_pid)"
code=$(wait_exit)
[ "$code" = $((128 + 1)) ] || fail "after SIGHUP: exit code $code, wanted 129 (ended by the signal)"
check_terminal_clean
table_intact "SIGHUP"
# The board is let go: no lock file is left for the next start to explain.
[ ! -e "$BOARD/vs6.lck" ] || fail "after SIGHUP: vs6.lck left behind"

# SIGTERM while an item is being typed.
term_while_header_typed
check_terminal_clean
table_intact "SIGTERM"
[ ! -e "$BOARD/vs6.lck" ] || fail "after SIGTERM: vs6.lck left behind"
# What was typed is kept for the next start (kept_text_test.sh follows it up).
grep -qxF "header Half a header" "$BOARD/vs6-unsaved.txt" || fail "the header typed was not kept"
rm "$BOARD/vs6-unsaved.txt"

# Ctrl-C is the break key: it sets a flag and the menu goes on.
start_vs6
to_main_menu
keys C-c
sleep 0.3
keys C-c
wait_cells 8 13 34 "Add News Bulletin"
[ ! -f "$WORK/exit" ] || fail "Ctrl-C ended vs6"
keys q
code=$(wait_exit)
[ "$code" = 0 ] || fail "after Ctrl-C and q: exit code $code"
check_terminal_clean

# The terminal itself goes away (its window is closed).
start_vs6
to_main_menu
pid=$(vs6_pid)
T kill-server
for i in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  fail "vs6 went on running after its terminal was gone"
fi
table_intact "a closed terminal"
[ ! -e "$BOARD/vs6.lck" ] || fail "after the terminal closed: vs6.lck left behind"
echo "PASS: hang-up, termination and break key"
