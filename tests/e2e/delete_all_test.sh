#!/usr/bin/env bash
# vs6 /D in a real terminal and with its output going to a file: the question
# on the run's first row, "Deleting all!!" at column 1 of its third row with an
# empty line before and after it, the news file gone and exit code 0; N keeps
# the file and says "Aborted!" on the next row.
#
#   delete_all_test.sh <bin dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/tmux_lib.sh" "$1" "$2"

QUESTION="Are you sure you wish to delete all of vs6.dat (Y/n) ??"

# In a terminal: the pane's first row is the wrapper's own line, so the run's
# rows 1 to 4 are screen rows 2 to 5.
make_board 2
start_vs6 /D
wait_for "$QUESTION"
[ "$(row 2)" = "$QUESTION" ] || fail "the question is not on the run's first row"
keys y
[ "$(wait_exit)" = 0 ] || fail "/D did not end with 0"
[ -z "$(row 3)" ] || fail "the run's second row is not empty: '$(row 3)'"
[ "$(row 4)" = "Deleting all!!" ] || fail "'Deleting all!!' is not at column 1 of the run's third row: '$(row 4)'"
[ -z "$(row 5)" ] || fail "no empty line after 'Deleting all!!': '$(row 5)'"
[ ! -e "$BOARD/vs6.dat" ] || fail "vs6.dat is still there"
check_terminal_clean

# In line mode, the answer from a pipe and the output to a file.
while IFS='|' read -r answer file want; do
  make_board 2
  got=$(cd "$BOARD" && printf '%s' "$answer" | "$BIN/vs6" /D | od -An -c | tr -s ' \n' ' ')
  exp=$(printf "$want" | od -An -c | tr -s ' \n' ' ')
  [ "$got" = "$exp" ] || fail "line mode, answer '$answer': output$got, wanted$exp"
  [ -e "$BOARD/vs6.dat" ] && kept=kept || kept=gone
  [ "$kept" = "$file" ] || fail "line mode, answer '$answer': vs6.dat $kept"
done <<CASES
y|gone|$QUESTION\n\nDeleting all!!\n\n
n|kept|$QUESTION\nAborted!\n
CASES
echo "PASS: /D in a terminal and in line mode"
