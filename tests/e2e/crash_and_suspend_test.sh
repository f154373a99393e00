#!/usr/bin/env bash
# Whatever ends vs6, the terminal is left as it was found: a crash signal
# (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, and SIGQUIT from outside: in the
# editor Ctrl-\ is a key) gives it back and then takes its
# default action, so the exit status still names the signal. Ctrl-Z under a
# shell with job control gives the terminal back while vs6 is stopped, in no
# colour, and `fg` brings the screen back as it was.
#
#   crash_and_suspend_test.sh <bin dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/tmux_lib.sh" "$1" "$2"

make_board 2
# No core files, wherever the system would put them.
ulimit -c 0
# Under the address checker (make sanitize) its own handlers would take these
# signals first and report them as faults; the test is of vs6's handlers.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0"

for sig in SEGV ABRT BUS FPE ILL QUIT; do
  start_vs6
  to_main_menu
  kill -"$sig" "$(vs6_pid)"
  code=$(wait_exit)
  want=$((128 + $(kill -l "$sig")))
  [ "$code" = "$want" ] || fail "after SIG$sig: exit code $code, wanted $want"
  check_terminal_clean
done

# --- Ctrl-Z, then fg, in an interactive shell (a stop needs job control: in a
# process group without it the system ignores the stop).
MODES='#{alternate_on} #{cursor_flag} #{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}#{mouse_sgr_flag}#{mouse_utf8_flag} #{keypad_cursor_flag}#{keypad_flag}'
T kill-server 2>/dev/null || true
SOCK="vs6e2e$$.suspend"
SOCKS+=("$SOCK")
T -f /dev/null new-session -d -x 80 -y 25 -s s \
  "cd '$BOARD' && env PS1='shell\$ ' TERM=xterm-256color LANG=C.UTF-8 bash --norc --noprofile -i"
T set -s escape-time 0
wait_for 'shell$'
tty=$(T display -p -t s '#{pane_tty}')
before=$(stty -F "$tty" -g)
text "'$BIN/vs6'"
keys Enter
to_main_menu
keys C-z
wait_for "Stopped"
wait_for 'shell$'
flags=$(T display -p -t s "$MODES")
[ "$flags" = "0 1 00000 00" ] || fail "stopped vs6 left the terminal with alternate screen, cursor, mouse, keypad flags: $flags"
[ "$(stty -F "$tty" -g)" = "$before" ] || fail "stopped vs6 left the terminal's modes changed"
text "echo after the stop"
keys Enter
wait_for "after the stop"
check_no_colour_left "after the stop"
text "fg"
keys Enter
wait_for "Quit to OS"
wait_cells 8 13 34 "Add News Bulletin"
flags=$(T display -p -t s "$MODES")
[ "${flags:0:1}" = 1 ] && [ "${flags:4:5}" != 00000 ] || fail "after fg: no full screen with the mouse on: $flags"
# The menu takes clicks again (curses, which switched the reports back on, does
# not take them for itself), then keys, and quits cleanly.
click 20 17
wait_for "Use the arrow keys"
keys q
wait_for "Quit to OS"
keys q
wait_for 'shell$'
text 'echo "status $?"'
keys Enter
wait_for "status 0"
[ "$(T display -p -t s "$MODES")" = "0 1 00000 00" ] || fail "the terminal was not given back after q"
echo "PASS: crash signals and Ctrl-Z leave the terminal clean"
