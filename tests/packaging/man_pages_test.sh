#!/usr/bin/env bash
# The manual pages, as installed, render without a warning and with every tag
# on one line, name no path of the source tree, and name each other.
#
#   man_pages_test.sh <folder of the configured pages>
set -euo pipefail
pages=$(cd "$1" && pwd)
rendered=$(mktemp /tmp/vs_man.XXXXXX)
trap 'rm -f "$rendered"' EXIT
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

# The checks below cover the pages of vs6, vs6his, vs5to6 and the file formats;
# vsnews.1 has tests of its own.
own="vs6.1 vs6his.1 vs5to6.1 vsnews.1 vestamar.5"
for page in $own; do
  grep -qE 'docs/|tests/|data/' "$pages/$page" && { echo "FAIL: $page names a path of the source tree"; status=1; }
done

# Every tag renders whole on its line, as a reader at an 80-column terminal sees it.
for page in $own; do
  if command -v mandoc > /dev/null; then
    mandoc -T ascii -O width=80 "$pages/$page" | col -b > "$rendered"
  else
    groff -man -T ascii -rLL=80n "$pages/$page" 2>/dev/null | col -b > "$rendered"
  fi
  python3 "$(dirname "$0")/man_tags_check.py" "$pages/$page" "$rendered" || status=1
done
# The pages name each other: every page of the package names the other four.
for page in $own; do
  for other in vs6 vs6his vs5to6 vsnews vestamar; do
    [ "$page" = "$other.1" ] || [ "$page" = "$other.5" ] && continue
    grep -qE "^\.BR $other \([15]\)" "$pages/$page" || { echo "FAIL: $page does not name $other"; status=1; }
  done
done
# Each page tells of every file its program makes or reads, of the signals the
# editor answers, and of the exit codes, 75 for a held board among them.
mentions() {  # page, then the words it must hold
  local page=$1 word
  shift
  for word in "$@"; do
    grep -qF -- "$word" "$pages/$page" || { echo "FAIL: $page does not mention $word"; status=1; }
  done
}
mentions vs6.1 vs6.lck vs6-unsaved.txt vs6.dat.bak XXXXXX SIGHUP SIGTERM SIGTSTP Ctrl-Z config.dat vs6.hlp \
  vs6his.dat NEWS.ANS VS6_KEYS_FROM_STDIN '.B 75' '.B 2' '.B 1' '.B 0'
mentions vs6his.1 vs6his.dat '.vs6his.dat.' NEWSHIS.ANS '.B 2' '.B 1' '.B 0'
mentions vs5to6.1 vs5.dat vs6.dat '.vs6.dat.' vs6.lck quiet '.B 75' '.B 2' '.B 1' '.B 0'
mentions vestamar.5 vs6.lck vs6-unsaved.txt vs6.dat.bak XXXXXX 'EXIT STATUS' '.B 75'
exit $status
