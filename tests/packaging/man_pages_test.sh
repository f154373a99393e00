#!/usr/bin/env bash
# The manual pages, as installed, render without a warning.
#
#   man_pages_test.sh <folder of the configured pages>
set -euo pipefail
pages=$(cd "$1" && pwd)
status=0
for page in vs6.1 vs6his.1 vs5to6.1 vsnews.1 vestamar.5; do
  [ -f "$pages/$page" ] || { echo "FAIL: $page is missing"; status=1; continue; }
  if command -v mandoc > /dev/null; then
    out=$(mandoc -T lint -W warning "$pages/$page" 2>&1) || true
    [ -z "$out" ] || { echo "FAIL: mandoc on $page:"; echo "$out"; status=1; }
  fi
  if command -v groff > /dev/null; then
    out=$(groff -ww -z -man "$pages/$page" 2>&1) || true
    [ -z "$out" ] || { echo "FAIL: groff on $page:"; echo "$out"; status=1; }
  fi
  if ! command -v mandoc > /dev/null && ! command -v groff > /dev/null; then
    echo "FAIL: neither mandoc nor groff is installed (make deps)"
    exit 1
  fi
  grep -q '@VESTAMAR' "$pages/$page" && { echo "FAIL: $page still holds a placeholder"; status=1; }
done
exit $status
