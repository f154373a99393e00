#!/usr/bin/env bash
# The example units of the nightly job (docs/examples/) as a sysop installs
# them: systemd-analyze verify finds nothing wrong in the timer and its
# service, once their paths are this build's; each ExecStart of the service,
# run in its WorkingDirectory under its UMask, does the job on a board; and
# the guide shows each unit as it is shipped. Exit 77 (skipped) without
# systemd-analyze.
#
#   systemd_units_test.sh <bin dir> <source dir>
set -uo pipefail
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
command -v systemd-analyze > /dev/null || { echo "SKIP: systemd-analyze is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

board=$scratch/board
mkdir -p "$board" "$scratch/units"
cp "$bin/../share/config.dat" "$src/data/vs6.hlp" "$board/"
(cd "$board" && echo "The line is back up." | "$bin/vsnews" add --header "Line 2" > /dev/null) || fail "no board"

for unit in vestamar-nightly.service vestamar-nightly.timer; do
  sed -e "s#/usr/local/bin/#$bin/#g" -e "s#/bbs/news#$board#g" "$src/docs/examples/$unit" > "$scratch/units/$unit"
  # The guide shows the unit whole, after a line naming it.
  shown=$(awk -v marker="<!-- unit: docs/examples/$unit -->" '
    $0 == marker { armed = 1; next }
    armed && /^```/ { armed = 0; inside = 1; next }
    inside && /^```$/ { exit }
    inside { print }' "$src/docs/operator-guide.md")
  [ "$shown" = "$(cat "$src/docs/examples/$unit")" ] || fail "the guide does not show $unit as it is shipped"
done

out=$(cd "$scratch/units" && systemd-analyze verify --man=no ./vestamar-nightly.timer ./vestamar-nightly.service 2>&1)
rc=$?
[ "$rc" = 0 ] || fail "systemd-analyze verify ended with $rc"
[ -z "$out" ] || fail "systemd-analyze verify: $out"

service=$scratch/units/vestamar-nightly.service
dir=$(sed -n 's/^WorkingDirectory=//p' "$service")
mask=$(sed -n 's/^UMask=//p' "$service")
[ "$dir" = "$board" ] || fail "the service works in $dir"
[ -n "$mask" ] || fail "the service sets no UMask"
starts=0
while IFS= read -r start; do
  starts=$((starts + 1))
  (cd "$dir" && umask "$mask" && env -i PATH=/usr/bin:/bin /bin/sh -c "$start") > "$scratch/log" 2>&1
  rc=$?
  [ "$rc" = 0 ] || fail "ExecStart=$start ended with $rc: $(cat "$scratch/log")"
  [ -s "$scratch/log" ] && fail "ExecStart=$start printed something (the journal would keep it): $(cat "$scratch/log")"
done < <(sed -n 's/^ExecStart=//p' "$service")
[ "$starts" = 2 ] || fail "the service has $starts ExecStart lines, not 2"
[ -s "$board/NEWS.ANS" ] || fail "the job wrote no NEWS.ANS"
[ -s "$board/NEWSHIS.ASC" ] || fail "the job wrote no NEWSHIS.ASC"
[ "$(stat -c %a "$board/NEWS.ANS")" = 664 ] || fail "NEWS.ANS is not the group's: $(stat -c %a "$board/NEWS.ANS")"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "PASS: the nightly units verify and do the job"
