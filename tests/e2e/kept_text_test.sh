#!/usr/bin/env bash
# A hang-up (SIGHUP, here twice, as a dropped connection brings it from the
# kernel and the shell) while an item is edited keeps what the editing screen
# held in vs6-unsaved.txt; the next start offers it back, and saving it gives
# the record and the history entry that saving it then would have given. A
# SIGTERM while a new item's header is typed keeps the header; declining the
# offer throws it away. A terminal that closes under a text keeps it too. The
# date comes from faketime (a clock that starts on 14 March 2026 and runs: the
# editor's waits need a running clock).
#
#   kept_text_test.sh <bin dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/tmux_lib.sh" "$1" "$2"

FAKETIME_LIB=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
[ -n "$FAKETIME_LIB" ] || { echo "FAIL: libfaketime not found (Debian package faketime)"; exit 1; }
# The library itself, not the faketime command: the pid must be vs6's own.
DATED=(-e "LD_PRELOAD=$FAKETIME_LIB" -e 'FAKETIME="@2026-03-14 10:00:00"')
KEPT="$BOARD/vs6-unsaved.txt"

# Q until vs6 ends: the main menu starts by throwing away keys typed before it
# is up, and after the offer its screen is already shown when it starts.
quit_vs6() {
  local i
  for i in $(seq 50); do
    [ -f "$WORK/exit" ] && break
    keys q
    sleep 0.2
  done
  code=$(wait_exit)
  [ "$code" = 0 ] || fail "after q: exit code $code"
}

make_board 3
board_items 3 > "$WORK/original.dat"

# --- Item 2 edited: new header, a line typed in, then the connection drops.
start_vs6 "${DATED[@]}"
to_main_menu
keys e
wait_for "Choose the news item to edit"
text "2"
keys Enter
wait_for "Edit the Header"
text "New head"
keys Enter
wait_for "Edit the Text"
keys Down
text "Café ½ ░"
wait_cells 7 4 11 "Café ½ ░"
kill -HUP "$(vs6_pid)"
kill -HUP "$(vs6_pid)" 2>/dev/null || true
code=$(wait_exit)
[ "$code" = 129 ] || fail "after SIGHUP: exit code $code, wanted 129"
check_terminal_clean
screen | grep -qF "vs6: the item being typed was kept in vs6-unsaved.txt" || fail "no note on the kept text"
[ -f "$KEPT" ] || fail "no vs6-unsaved.txt after the hang-up"
cmp -s "$WORK/original.dat" "$BOARD/vs6.dat" || fail "vs6.dat changed by the hang-up"
python3 - "$KEPT" <<'PY' || fail "vs6-unsaved.txt does not hold the editing screen"
import sys
lines = open(sys.argv[1], 'rb').read().split(b'\n')
want = [b'Vestamar unsaved item', b'database vs6.dat', b'item 2', b'original Item 02', b'header New head',
        b'line Text of item 02', b'line Caf\x82 \xab \xb0'] + [b'line '] * 16 + [b'']
if lines != want:
    print(lines)
    sys.exit(1)
PY

# --- The next start offers it back; Y opens the editor on item 2 as it was.
start_vs6 "${DATED[@]}"
to_main_menu
wait_for 'item 2: "New head"; its text was kept.'
wait_for "Take it back (Y/n) ?"
keys y
wait_for "Edit the Text. Press <ESCAPE> to finish editing."
wait_cells 4 1 20 "Header: New head"
wait_cells 6 4 20 "Text of item 02"
wait_cells 7 4 11 "Café ½ ░"
escape
wait_for "Save this (Y/n) ?"
keys y
wait_for "Quit to OS"
[ ! -f "$KEPT" ] || fail "vs6-unsaved.txt is still there after the text was taken"
quit_vs6
check_terminal_clean

python3 - "$BOARD/vs6.dat" "$WORK/original.dat" "$BOARD/vs6his.dat" <<'PY' || fail "the saved record or the history entry is wrong"
import struct, sys
dat, orig, his = (open(p, 'rb').read() for p in sys.argv[1:4])
R = 1469
def pstr(cap, text):
    return bytes([len(text)]) + text + bytes(cap - len(text))
lines = [b'Text of item 02'.ljust(76), b'Caf\x82 \xab \xb0'.ljust(76)] + [b''] * 16
want = bytes([14, 11, 15, 1]) + pstr(70, b'New head') + struct.pack('<4H', 14, 3, 2026, 0) + \
    b''.join(pstr(76, l) for l in lines)
ok = len(dat) == 3 * R and dat[R:2 * R] == want and dat[:R] == orig[:R] and dat[2 * R:] == orig[2 * R:]
ok = ok and his == struct.pack('<3H', 14, 3, 2026) + pstr(70, b'New head')
if not ok:
    print('vs6.dat record 2:', dat[R:2 * R][:120], '\nvs6his.dat:', his)
    sys.exit(1)
PY

# --- A new item's header half typed, then SIGTERM; the offer is declined.
cp "$WORK/original.dat" "$BOARD/vs6.dat"
rm -f "$BOARD/vs6his.dat"
term_while_header_typed "${DATED[@]}"
check_terminal_clean
grep -qxF "item new" "$KEPT" && grep -qxF "header Half a header" "$KEPT" || fail "the half header was not kept"

start_vs6 "${DATED[@]}"
to_main_menu
wait_for 'a new item: "Half a header"; its text was kept.'
keys n
wait_gone "Take it back"
wait_cells 8 13 34 "Add News Bulletin"
[ ! -f "$KEPT" ] || fail "vs6-unsaved.txt is still there after it was declined"
quit_vs6
cmp -s "$WORK/original.dat" "$BOARD/vs6.dat" || fail "declined text reached vs6.dat"

# --- The terminal itself goes away (its window closed) while a text is typed.
start_vs6
to_main_menu
keys a
wait_for "Please enter the news items' header"
text "Closed"
keys Enter
wait_for "ESCAPE> to finish"
text "typed before the window closed"
wait_for "typed before the window closed"
pid=$(vs6_pid)
T kill-server
for i in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  fail "vs6 went on running after its terminal was gone"
fi
grep -qxF "header Closed" "$KEPT" && grep -qxF "line typed before the window closed" "$KEPT" ||
  fail "the text typed was not kept when the terminal closed"
echo "PASS: text kept over a hang-up and SIGTERM, taken back and declined"
