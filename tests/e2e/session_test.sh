#!/usr/bin/env bash
# A new operator's first session with vs6 in a real terminal (tmux): add two
# items, edit one, colour the other, change the prompt, write the bulletins,
# delete one, quit. Then vs6.dat, vs6his.dat and config.dat are checked byte for
# byte, the bulletins against a batch /W run on the same data, and a second
# session in the same folder shows what the first one left.
#
#   session_test.sh <bin dir> <source dir>
set -euo pipefail

BIN=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
SHARE=$(cd "$BIN/../share" && pwd)
DAY='2024-03-07 10:00:00'

WORK=$(mktemp -d /tmp/vs6session.XXXXXX)
# Each session gets a server of its own: a new server on the socket of one that
# is still shutting down may find it gone ("server exited unexpectedly").
SESSIONS=0
SOCK="vs6session$$-0"
T() { tmux -L "$SOCK" "$@"; }
# Every server this script started goes, and with it its socket file: a
# killed server can leave the file behind.
cleanup() {
  local n
  for ((n = 0; n <= SESSIONS; n++)); do
    tmux -L "vs6session$$-$n" kill-server 2>/dev/null || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/vs6session$$-$n"
  done
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  T capture-pane -p -t s 2>/dev/null || true
  exit 1
}

# Waits until the screen shows the text (fixed string).
wait_for() {
  local i
  for i in $(seq 150); do
    if T capture-pane -p -t s 2>/dev/null | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "the screen never showed: $1"
}
keys() { T send-keys -t s "$@"; }
text() { T send-keys -t s -l -- "$1"; }
# Esc on its own, so the next key is not read as Alt+key.
escape() {
  sleep 0.15
  keys Escape
  sleep 0.15
}
click() {  # column row: press, then release
  text $'\e[<0;'"$1;$2"'M'
  sleep 0.1
  text $'\e[<0;'"$1;$2"'m'
}

start_session() {
  rm -f "$WORK/exit"
  T kill-server 2>/dev/null || true
  SESSIONS=$((SESSIONS + 1))
  SOCK="vs6session$$-$SESSIONS"
  T -f /dev/null new-session -d -x 80 -y 25 -s s \
    "cd '$WORK/board' && TERM=xterm-256color '$SRC/tests/support/fixed_date' '$DAY' '$BIN/vs6'; echo \$? > '$WORK/exit'; sleep 60"
  T set -s escape-time 0
  wait_for "Press any key"
  keys Space
  wait_for "Add News Bulletin"
}
end_session() {
  keys q
  local i
  for i in $(seq 100); do
    [ -f "$WORK/exit" ] && break
    sleep 0.1
  done
  [ -f "$WORK/exit" ] || fail "vs6 did not end after q"
  [ "$(cat "$WORK/exit")" = 0 ] || fail "vs6 ended with exit code $(cat "$WORK/exit")"
}

# --- Expected records, built from their layout ---------------------------------
zeros() { head -c "$1" /dev/zero; }
byte() { printf "\\x$(printf %02x "$1")"; }
u16() {
  byte $(($1 & 255))
  byte $(($1 >> 8))
}
pstr() {  # capacity text
  byte ${#2}
  printf '%s' "$2"
  zeros $(($1 - ${#2}))
}
# A NewsItem: colours (header line text back), header, then the text lines
# (stored as on the screen: 76 characters with their trailing spaces); the rest
# of the 18 lines empty. Dated 7 March 2024.
item() {
  local hc=$1 lc=$2 tc=$3 bc=$4 header=$5
  shift 5
  byte "$hc"; byte "$lc"; byte "$tc"; byte "$bc"
  pstr 70 "$header"
  u16 7; u16 3; u16 2024; u16 0
  local n=0 line
  for line in "$@"; do
    pstr 76 "$(printf '%-76s' "$line")"
    n=$((n + 1))
  done
  for ((; n < 18; n++)); do pstr 76 ""; done
}
history_entry() { u16 7; u16 3; u16 2024; pstr 70 "$1"; }

same_bytes() {  # file, expected file, what
  cmp -s "$1" "$2" || {
    echo "--- expected"; od -A d -c "$2" | head -20
    echo "--- found"; od -A d -c "$1" | head -20
    fail "$3 differs"
  }
}

# --- The first session --------------------------------------------------------
mkdir -p "$WORK/board" "$WORK/batch" "$WORK/expected"
cp "$SHARE/config.dat" "$SRC/data/vs6.hlp" "$WORK/board/"
start_session

# Two new items.
keys a
wait_for "Please enter the news items' header"
text "Opening hours"; keys Enter
wait_for "Please enter the text of the news item"
text "We open at nine."; keys Enter
text "Closed on Sundays."
escape
wait_for "Save this (Y/n) ?"
keys y
wait_for "Add News Bulletin"

keys A
wait_for "Please enter the news items' header"
text "New files"; keys Enter
wait_for "Please enter the text of the news item"
text "Fresh uploads every week."
escape
wait_for "Save this (Y/n) ?"
keys Enter
wait_for "Add News Bulletin"

# Edit the first: a new header and a third line.
keys e
wait_for "Choose the news item to edit or 0 to continue"
wait_for "2 New files"
text "1"; keys Enter
wait_for "Edit the Header"
text "Opening hours changed"; keys Enter
wait_for "Edit the Text"
keys Down Down
text "Now also on Saturdays."
escape
wait_for "Save this (Y/n) ?"
keys y
wait_for "Add News Bulletin"

# Colour the second, starting from a click on "Colour Edit".
click 45 8
wait_for "Choose the news item to edit or 0 to continue"
text "2"; keys Enter
wait_for "Foreground Colour"
keys h
wait_for "Pick a colour"
keys End Enter
keys b
wait_for "Pick a background colour"
keys Right Enter
sleep 0.2
keys q
wait_for "Add News Bulletin"

# A new prompt.
keys s
wait_for "Setup Info"
keys 2
wait_for "Enter the prompt to use at the bottom of each news item"
text "Press Enter for more"; keys Enter
wait_for "Press Enter for more"
keys q
wait_for "Add News Bulletin"

# The bulletins; the data they were written from is kept for the batch run.
keys w
wait_for "Press a key"
cp "$WORK/board/vs6.dat" "$WORK/board/config.dat" "$WORK/batch/"
keys Space
wait_for "Add News Bulletin"

# Delete the first item.
keys d
wait_for "Choose the news item to delete or 0 to continue"
text "1"; keys Enter
wait_for "Are you sure (Y/n) ??"
keys y
wait_for "Add News Bulletin"
end_session

# --- The files it left --------------------------------------------------------
E="$WORK/expected"
# A first item is yellow on black with light grey lines and text; the second
# starts with the colours of the first, then gets a white header on blue.
item 14 7 7 0 "Opening hours changed" "We open at nine." "Closed on Sundays." "Now also on Saturdays." > "$E/item1"
item 15 7 7 1 "New files" "Fresh uploads every week." > "$E/item2"
cat "$E/item1" "$E/item2" > "$E/at_write.dat"
cp "$E/item2" "$E/vs6.dat"
{ history_entry "Opening hours"; history_entry "New files"; history_entry "Opening hours changed"; } > "$E/vs6his.dat"
{ head -c 2 "$SHARE/config.dat"; pstr 40 "Press Enter for more"; tail -c +44 "$SHARE/config.dat"; } > "$E/config.dat"

same_bytes "$WORK/batch/vs6.dat" "$E/at_write.dat" "vs6.dat when the bulletins were written"
same_bytes "$WORK/board/vs6.dat" "$E/vs6.dat" "vs6.dat"
same_bytes "$WORK/board/vs6his.dat" "$E/vs6his.dat" "vs6his.dat"
same_bytes "$WORK/board/config.dat" "$E/config.dat" "config.dat"
[ "$(stat -c %s "$WORK/board/config.dat")" = 116 ] || fail "config.dat is not 116 bytes"

# The bulletins are what a batch run makes of the same data.
(cd "$WORK/batch" && cp "$SRC/data/vs6.hlp" . && "$SRC/tests/support/fixed_date" "$DAY" "$BIN/vs6" /W > /dev/null)
for f in NEWS.ANS NEWS.AVT NEWS.ASC; do
  [ -s "$WORK/board/$f" ] || fail "$f was not written"
  same_bytes "$WORK/board/$f" "$WORK/batch/$f" "$f against the batch run"
done
for want in "Opening hours changed" "Now also on Saturdays." "Fresh uploads every week." "Press Enter for more"; do
  grep -qF -- "$want" "$WORK/board/NEWS.ASC" || fail "NEWS.ASC lacks: $want"
done

# --- A second session in the same folder ---------------------------------------
start_session
keys v
wait_for "New files"
wait_for "Fresh uploads every week."
keys q
wait_for "Add News Bulletin"
keys e
wait_for "1 New files"
text "0"; keys Enter
wait_for "Add News Bulletin"
keys s
wait_for "Press Enter for more"
keys q
wait_for "Add News Bulletin"
end_session

same_bytes "$WORK/board/vs6.dat" "$E/vs6.dat" "vs6.dat after the second session"
same_bytes "$WORK/board/vs6his.dat" "$E/vs6his.dat" "vs6his.dat after the second session"
same_bytes "$WORK/board/config.dat" "$E/config.dat" "config.dat after the second session"
echo "PASS: a whole session and the one after it"
