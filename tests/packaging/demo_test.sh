#!/usr/bin/env bash
# make demo's board: laid out anew on every run (nothing of an earlier run
# stays), its bulletins written, and its place told. Run without a terminal,
# so the editor is not started; a scratch build folder holds the demo.
#
#   demo_test.sh <bin dir> <source dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/vs_demo.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

ln -s "$bin" "$work/bin"
mkdir -p "$work/demo"
echo stale > "$work/demo/vs6his.dat"
echo stale > "$work/demo/OLD.ANS"

for run in 1 2; do
  out=$(bash "$src/data/make_demo.sh" "$work" < /dev/null 2>&1) || fail "run $run: $out"
  grep -qF "The demo board is in $work/demo" <<< "$out" || fail "run $run does not say where the board is: $out"
  [ ! -e "$work/demo/OLD.ANS" ] || fail "run $run kept a file of an earlier run"
  [ "$(cat "$work/demo/vs6his.dat")" != stale ] || fail "run $run kept the old history"
  for f in config.dat vs6.hlp vs6.dat NEWS.ANS NEWS.AVT NEWS.ASC; do
    [ -s "$work/demo/$f" ] || fail "run $run: $f missing"
  done
  echo again > "$work/demo/OLD.ANS"
done
echo "demo ok"
