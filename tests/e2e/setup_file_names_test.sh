#!/usr/bin/env bash
# The setup screen's bulletin names (settings 5 to 7) take only a name inside
# the board's folder that is none of the board's own files and no other
# bulletin's: an absolute name, a ".." that climbs out, a DOS drive, vs6.dat
# (in any case), the history, another bulletin's name are each refused with
# one line on the bottom row naming the setting, and the name as it was
# stays, on the screen and in config.dat. A name of its own is taken.
#
#   setup_file_names_test.sh <bin dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/tmux_lib.sh" "$1" "$2"

# The name at setting 5 (ANSI, offset 75), 6 (ASCII, 101) or 7 (AVATAR, 88) of config.dat.
stored() {
  python3 - "$BOARD/config.dat" "$1" <<'PY'
import sys
b = open(sys.argv[1], 'rb').read()
at = {'5': 75, '6': 101, '7': 88}[sys.argv[2]]
print(b[at + 1:at + 1 + b[at]].decode('cp437'))
PY
}

make_board 2
chmod 664 "$BOARD/config.dat"   # the group's to change, as on a shared board
start_vs6
to_main_menu
keys s
wait_for "Setup Info"

# setting name shown refusal
while IFS='|' read -r setting name label why; do
  keys "$setting"
  wait_for "(max 12 characters)"
  text "$name"
  keys Enter
  wait_for "$label \"$name\": $why; not taken"
  row 25 | grep -qF "$label \"$name\": $why; not taken" || fail "the refusal of $name is not on the bottom row"
  keys Space
  wait_gone "not taken"
  [ "$(stored "$setting")" = "$([ "$setting" = 5 ] && echo NEWS.ANS || { [ "$setting" = 6 ] && echo NEWS.ASC || echo NEWS.AVT; })" ] ||
    fail "config.dat took $name for setting $setting: $(stored "$setting")"
done <<'CASES'
6|/etc/crontab|ASCII file name|outside the board's folder
6|/etc/profile|ASCII file name|outside the board's folder
5|../NEWS.ANS|ANSI file name|outside the board's folder
7|C:NEWS.AVT|AVATAR file name|a DOS drive
6|vs6.dat|ASCII file name|one of the board's own files
6|./VS6.DAT|ASCII file name|one of the board's own files
5|config.dat|ANSI file name|one of the board's own files
7|vs6his.dat|AVATAR file name|one of the board's own files
6|news.ans|ASCII file name|the ANSI file name too
CASES
wait_cells 15 30 37 "NEWS.ASC"

# A name of its own is taken, and written to config.dat at once.
keys 6
wait_for "Enter the output ASCII filename (max 12 characters)"
text "BULL.ASC"
keys Enter
wait_cells 15 30 37 "BULL.ASC"
[ "$(stored 6)" = "BULL.ASC" ] || fail "config.dat did not take BULL.ASC: $(stored 6)"
keys q
wait_for "Add News Bulletin"
keys q
code=$(wait_exit)
[ "$code" = 0 ] || fail "exit code $code after q"
check_terminal_clean
[ "$(stored 5)" = "NEWS.ANS" ] && [ "$(stored 7)" = "NEWS.AVT" ] || fail "another name changed"
echo "PASS: the setup screen refuses names outside the folder and the board's own"
