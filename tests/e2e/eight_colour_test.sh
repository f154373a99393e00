#!/usr/bin/env bash
# On terminals of eight colours (TERM=xterm, TERM=linux) the main menu's
# tagline, blue on light blue, stays visible: the text is shown in another
# colour than its background as that terminal shows it (bold is the bright form
# of a colour there; the Linux console shows blink as a bright background).
#
#   eight_colour_test.sh <bin dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/tmux_lib.sh" "$1" "$2"

TAGLINE="Keep your callers up to date"
make_board 2
for term in xterm linux; do
  start_vs6 -e TERM=$term
  to_main_menu
  wait_for "$TAGLINE"
  T capture-pane -p -e -t s > "$WORK/colours"
  python3 - "$WORK/colours" "$TAGLINE" "$term" <<'PY' || fail "TERM=$term: the tagline is not visible"
import re, sys
text, tagline, term = open(sys.argv[1], encoding='utf-8').read(), sys.argv[2], sys.argv[3]
row = next(l for l in text.split('\n') if tagline in l)
fg = bg = None
bold = blink = False
# The rendition in force where the tagline starts, from the SGR codes before it.
for m in re.finditer(r'\x1b\[([0-9;]*)m', row[:row.index(tagline)]):
    for p in [int(x) if x else 0 for x in m.group(1).split(';')]:
        if p == 0: fg = bg = None; bold = blink = False
        elif p == 1: bold = True
        elif p == 5: blink = True
        elif 30 <= p <= 37: fg = p - 30
        elif p == 39: fg = None
        elif 40 <= p <= 47: bg = p - 40
        elif p == 49: bg = None
shown_fg = (7 if fg is None else fg) + (8 if bold else 0)
shown_bg = (0 if bg is None else bg) + (8 if blink and term == 'linux' else 0)
print(f'TERM={term}: text {shown_fg} on {shown_bg}')
sys.exit(0 if shown_fg != shown_bg else 1)
PY
  keys q
  code=$(wait_exit)
  [ "$code" = 0 ] || fail "TERM=$term: exit code $code"
done
echo "PASS: the tagline stays visible on eight colours"
