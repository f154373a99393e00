# Shared by the terminal end-to-end scripts: a private tmux server, a board in
# a temporary folder, vs6 started in a pane through a small wrapper that keeps
# the pane open after vs6 ends and records its exit code and the terminal's
# modes before and after, and the checks on what the terminal shows.
#
# Source it with the script's two arguments set: BIN (bin dir), SRC (source dir).

export LC_ALL=C.UTF-8
BIN=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
SHARE=$(cd "$BIN/../share" && pwd)
WORK=$(mktemp -d "/tmp/vs6e2e.$(basename "$0" .sh).XXXXXX")
# Each start gets a server of its own: a new session on the socket of a
# server that was just killed can reach that server while it is still going
# away, and fail.
SOCK="vs6e2e$$"
SOCKS=()
BOARD="$WORK/board"
T() { tmux -L "$SOCK" "$@"; }
cleanup() {
  local s
  for s in "${SOCKS[@]}"; do
    tmux -L "$s" kill-server 2>/dev/null || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$s"
  done
  rm -rf "$WORK"
}
trap cleanup EXIT

screen() { T capture-pane -p -t s 2>/dev/null; }
# Screen row n (1 to 25), as text.
row() { screen | sed -n "${1}p"; }
# Columns a to b of screen row n (characters, not bytes: the shell runs in a
# UTF-8 locale).
cells() {
  local line
  line=$(row "$1")
  printf '%s' "${line:$(($2 - 1)):$(($3 - $2 + 1))}"
}

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  screen || true
  exit 1
}

# Polls the screen (up to 15 s) until it shows the fixed text.
wait_for() {
  local i
  for i in $(seq 150); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "the screen never showed: $1"
}
wait_gone() {
  local i
  for i in $(seq 150); do
    if ! screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "the screen still shows: $1"
}
# Until columns a to b of row n hold the text (spaces around it trimmed).
wait_cells() {
  local n=$1 a=$2 b=$3 want=$4 i got
  for i in $(seq 150); do
    got=$(cells "$n" "$a" "$b" | sed 's/^ *//; s/ *$//')
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "row $n, columns $a-$b: wanted '$want', found '$got'"
}

keys() { T send-keys -t s "$@"; }
text() { T send-keys -t s -l -- "$1"; }
# Esc on its own, so that it is not read with the next key as an Alt key.
escape() {
  sleep 0.15
  keys Escape
  sleep 0.15
}
# A click as the terminal reports it in the SGR form: press, then release, in
# one go. A menu sees it held for one pass, so that no quick click is lost.
click() { text $'\e[<0;'"$1;$2"'M'$'\e[<0;'"$1;$2"'m'; }

# --- News items, built from the record layout ----------------------------------
zeros() { head -c "$1" /dev/zero; }
byte() { printf "\\x$(printf %02x "$1")"; }
u16() { byte $(($1 & 255)); byte $(($1 >> 8)); }
# A length-prefixed string; its length in bytes (CP437 text is no UTF-8).
pstr() {
  local n
  n=$(printf '%s' "$2" | LC_ALL=C wc -c)
  byte "$n"; printf '%s' "$2"; zeros $(($1 - n))
}
# item HEADER [LINE...]: yellow header, light cyan lines, white text on blue.
item() {
  local header=$1 n=0 line
  shift
  byte 14; byte 11; byte 15; byte 1
  pstr 70 "$header"
  u16 1; u16 3; u16 2025; u16 0
  for line in "$@"; do pstr 76 "$line"; n=$((n + 1)); done
  for ((; n < 18; n++)); do pstr 76 ""; done
}

# COUNT items "Item 01", "Item 02", ... each with the line "Text of item 01", ...
board_items() {
  local k
  for ((k = 1; k <= $1; k++)); do item "$(printf 'Item %02d' "$k")" "$(printf 'Text of item %02d' "$k")"; done
}
# make_board COUNT: config.dat, vs6.hlp and COUNT items in the board folder.
make_board() {
  mkdir -p "$BOARD"
  cp "$SHARE/config.dat" "$SRC/data/vs6.hlp" "$BOARD/"
  board_items "$1" > "$BOARD/vs6.dat"
}

# start_vs6 [-x COLS] [-y ROWS] [-e VAR=VALUE]... [ARGS...]: vs6 in the board,
# in a fresh pane. The pane first prints a marker line, which must be on the
# screen again once vs6 has ended (the full screen is given back).
start_vs6() {
  local cols=80 rows=25 envs=()
  while [ $# -gt 0 ]; do
    case $1 in
      -x) cols=$2; shift 2 ;;
      -y) rows=$2; shift 2 ;;
      -e) envs+=("$2"); shift 2 ;;
      *) break ;;
    esac
  done
  rm -f "$WORK/exit" "$WORK/pid" "$WORK/stty.before" "$WORK/stty.after"
  T kill-server 2>/dev/null || true
  SOCK="vs6e2e$$.${#SOCKS[@]}"
  SOCKS+=("$SOCK")
  local args="" a
  for a in "$@"; do args+=" \"$a\""; done
  cat > "$WORK/run.sh" <<RUN
cd '$BOARD'
stty -g > '$WORK/stty.before'
echo "shell line before vs6"
sh -c 'echo \$\$ > "$WORK/pid"; exec env TERM=xterm-256color LANG=C.UTF-8 ${envs[*]} "$BIN/vs6"$args'
code=\$?
echo "shell line after vs6"
echo \$code > '$WORK/exit.tmp'
stty -g > '$WORK/stty.after'
mv '$WORK/exit.tmp' '$WORK/exit'
sleep 120
RUN
  T -f /dev/null new-session -d -x "$cols" -y "$rows" -s s "bash --norc --noprofile '$WORK/run.sh'"
  T set -s escape-time 0
}

vs6_pid() { cat "$WORK/pid"; }

# Waits for vs6 to end; prints its exit code.
wait_exit() {
  local i
  for i in $(seq 100); do
    [ -f "$WORK/exit" ] && { cat "$WORK/exit"; return 0; }
    sleep 0.1
  done
  fail "vs6 did not end"
}

# The terminal as vs6 found it: normal screen with what was there before, the
# cursor shown, no mouse reporting, cursor keys in normal mode, and the same
# line discipline modes.
check_terminal_clean() {
  local flags
  flags=$(T display -p -t s '#{alternate_on} #{cursor_flag} #{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}#{mouse_sgr_flag}#{mouse_utf8_flag} #{keypad_cursor_flag}#{keypad_flag}')
  [ "$flags" = "0 1 00000 00" ] ||
    fail "terminal left with alternate screen, cursor, mouse, keypad flags: $flags (want 0 1 00000 00)"
  cmp -s "$WORK/stty.before" "$WORK/stty.after" ||
    fail "terminal modes changed: $(cat "$WORK/stty.before") -> $(cat "$WORK/stty.after")"
  screen | grep -qF "shell line before vs6" || fail "the shell's screen did not come back"
  check_no_colour_left "shell line after vs6"
}

# What the shell wrote after vs6 (the line holding the text) is in the
# terminal's own colours: vs6 left no colour or attribute set. The line is
# captured on its own, so that its codes are not relative to the line before.
check_no_colour_left() {
  local n line
  n=$(screen | grep -nF -- "$1" | tail -1 | cut -d: -f1)
  [ -n "$n" ] || fail "the shell's line '$1' is not on the screen"
  line=$(T capture-pane -p -e -S $((n - 1)) -E $((n - 1)) -t s)
  [ "$line" = "$(row "$n")" ] || fail "the terminal was left in a colour: $(printf '%q' "$line")"
}

# Start screen, then the main menu.
to_main_menu() {
  wait_for "Press any key"
  keys Space
  wait_for "Quit to OS"
}

# vs6 started (with the given arguments), a new item begun, "Half a header"
# typed into its header and SIGTERM sent: the hang-up that the kept text is
# for. Fails unless vs6 ends as SIGTERM ends it (143).
term_while_header_typed() {
  local code
  start_vs6 "$@"
  to_main_menu
  keys a
  wait_for "Please enter the news items' header"
  text "Half a header"
  wait_for "Half a header"
  kill -TERM "$(vs6_pid)"
  code=$(wait_exit)
  [ "$code" = 143 ] || fail "after SIGTERM: exit code $code, wanted 143"
}
