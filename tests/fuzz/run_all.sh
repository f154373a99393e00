#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each, from fresh seeds
# plus what earlier runs found (kept in BUILD_DIR/fuzz-corpus), and prints the
# executions of each. A target that finds a fault stops the run with its report
# and leaves the input that shows it in BUILD_DIR/fuzz-findings/.
#
#   bash tests/fuzz/run_all.sh BUILD_DIR SECONDS
set -euo pipefail
build="$(cd "$1" && pwd)"
seconds="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/../sanitize/env.sh"

seeds="$build/fuzz-seeds"
bash "$here/make_seeds.sh" "$build" "$seeds"
mkdir -p "$build/fuzz-corpus" "$build/fuzz-findings"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

failed=0
printf '%-22s %12s  %s\n' target executions result
for target in "$build"/bin/*_fuzz; do
  name="$(basename "$target" _fuzz)"
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus" "$seeds/$name"
  log="$build/fuzz-findings/$name.log"
  set +e
  TMPDIR="$scratch" "$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/fuzz-findings/$name-" "$corpus" "$seeds/$name" > "$log" 2>&1
  rc=$?
  set -e
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  if [ $rc -eq 0 ]; then
    printf '%-22s %12s  %s\n' "$name" "${runs:-?}" ok
  else
    printf '%-22s %12s  %s\n' "$name" "${runs:-?}" "FAULT (exit $rc), see $log"
    grep -E 'property failed|ERROR|SUMMARY|runtime error' "$log" | head -5 || true
    failed=1
  fi
done
exit $failed
