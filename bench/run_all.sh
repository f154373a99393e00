#!/usr/bin/env bash
# Runs every benchmark against a build folder. Benchmarks measure; they never
# decide whether the test suite passes. screen_captures.py, which compares the
# screens of two builds, is run by hand with both.
set -u
build=${1:-build}
build=$(cd "$build" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
status=0
for b in "$here"/*.sh; do
  # Itself and the helper the benches source are not benches.
  case $(basename "$b") in run_all.sh | timing.sh) continue ;; esac
  echo "== $(basename "$b")"
  bash "$b" "$build" || status=1
  echo
done
exit $status
