#!/usr/bin/env bash
# A run that needs the full screen with a terminal on one side only (output
# sent to a file, or input from one) says so in one line on stderr and ends
# with exit code 2, instead of running a screen nobody sees; so do the menus'
# start and /V with no terminal on either side. A batch /W at a terminal with its
# output in a file goes on as before.
#
#   terminal_sides_test.sh <bin dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/tmux_lib.sh" "$1" "$2"

make_board 2
# Each case: a name, then the shell words after vs6. Results go to files.
cat > "$WORK/cases.sh" <<CASES
cd '$BOARD'
export TERM=xterm-256color
run() { name=\$1; shift; "\$@" > "$WORK/\$name.out" 2> "$WORK/\$name.err"; echo \$? > "$WORK/\$name.code"; }
run out_to_file sh -c 'exec "$BIN/vs6" > "$WORK/out_to_file.screen"'
run in_from_file sh -c 'exec "$BIN/vs6" < /dev/null > /dev/tty'
run viewer_to_file sh -c 'exec "$BIN/vs6" /V > "$WORK/viewer_to_file.screen"'
run batch_to_file sh -c 'exec "$BIN/vs6" /W > "$WORK/batch_to_file.screen"'
run neither sh -c 'exec "$BIN/vs6" < /dev/null > "$WORK/neither.screen"'
run viewer_neither sh -c 'rm -f NEWS.ASC; exec "$BIN/vs6" /W /V < /dev/null > "$WORK/viewer_neither.screen"'
echo done > "$WORK/all.done"
sleep 60
CASES
SOCK="vs6e2e$$.sides"
SOCKS+=("$SOCK")
T -f /dev/null new-session -d -x 80 -y 25 -s s "bash --norc --noprofile '$WORK/cases.sh'"
for i in $(seq 100); do
  [ -f "$WORK/all.done" ] && break
  sleep 0.1
done
[ -f "$WORK/all.done" ] || fail "the cases did not finish"

check() {  # name, exit code, the one stderr line (empty: none)
  local code
  code=$(cat "$WORK/$1.code")
  [ "$code" = "$2" ] || fail "$1: exit code $code, wanted $2 (stderr: $(cat "$WORK/$1.err"))"
  if [ -n "$3" ]; then
    [ "$(cat "$WORK/$1.err")" = "$3" ] || fail "$1: stderr is '$(cat "$WORK/$1.err")', wanted '$3'"
  else
    [ ! -s "$WORK/$1.err" ] || fail "$1: stderr is '$(cat "$WORK/$1.err")', wanted nothing"
  fi
}
NO_OUT="vs6: standard output is not a terminal; the screen needs one on both sides."
NO_IN="vs6: standard input is not a terminal; the screen needs one on both sides."
check out_to_file 2 "$NO_OUT"
check in_from_file 2 "$NO_IN"
check viewer_to_file 2 "$NO_OUT"
check batch_to_file 0 ""
ls "$BOARD"/*.[Aa][Ss][Cc] > /dev/null 2>&1 || fail "batch_to_file: /W wrote no bulletin"
# Neither side a terminal is a script or cron: the menus are refused, so a
# mistyped batch job is not taken for done.
check neither 2 "vs6: the editor's menus need a terminal; without one, use a batch switch:
vs6: /W writes the bulletins, /D deletes all items ('vs6 --help')."
# /V with no terminal shows the bulletins to nobody: refused as well, after
# /W has written them.
check viewer_neither 2 "vs6: /V shows the bulletins on a terminal, and there is none here."
ls "$BOARD"/*.[Aa][Ss][Cc] > /dev/null 2>&1 || fail "viewer_neither: /W /V wrote no bulletin"
echo "PASS: a full screen needs a terminal on both sides"
