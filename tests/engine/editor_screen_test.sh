#!/usr/bin/env bash
# The editor's own screen in the xterm.js engine: vs6 runs on tmux's terminal of
# 80 x 25 (TERM=xterm-256color) through a short tour (start screen, main menu,
# viewer pages, Setup, the colour editor and its colour picker, adding an item,
# quitting) while tmux records every byte it writes. At each step the engine,
# fed the bytes so far, must show the same cells (characters, colours,
# attributes) and cursor as tmux's capture-pane, and the same cells as a tmux
# client attached to the session draws them (capture-pane leaves out the
# backgrounds of cleared row ends; the client draws every cell). Exit 77
# (skipped) without node.
#
#   editor_screen_test.sh <bin dir> <source dir>
set -euo pipefail
command -v node >/dev/null || { echo "node is not installed (make deps installs it): skipped"; exit 77; }
. "$2/tests/e2e/tmux_lib.sh" "$1" "$2"

ENGINE="$SRC/tests/engine"
[ -f "$ENGINE/node_modules/@xterm/headless/package.json" ] ||
  fail "the terminal engine is missing: run make deps (npm ci in tests/engine)"

# A board of three items, one with CP437 text, box drawing and a full-width line.
make_board 2
item "$(printf 'Caf\202 \311\315\315\273 na\213ve')" "$(printf '\272 Gr\201\341e \272')" \
  "$(printf '\304%.0s' $(seq 76))" >> "$BOARD/vs6.dat"

# vs6 starts only once tmux records the pane, so no byte escapes the recording.
BYTES="$WORK/bytes"
: > "$BYTES"
cat > "$WORK/run.sh" <<RUN
cd '$BOARD'
while [ ! -f '$WORK/go' ]; do sleep 0.05; done
env TERM=xterm-256color LANG=C.UTF-8 '$BIN/vs6'
echo \$? > '$WORK/exit'
sleep 120
RUN
SOCK="vs6engine$$"
SOCKS+=("$SOCK")
T -f /dev/null new-session -d -x 80 -y 25 -s s "bash --norc --noprofile '$WORK/run.sh'"
T set -s escape-time 0
T set -g status off
[ "$(T display -p -t s '#{pane_width}x#{pane_height}')" = 80x25 ] || fail "the pane is not 80 x 25"

# A tmux client of that session, itself in the pane of a second tmux, draws
# tmux's whole screen; its drawing is recorded as well.
CLIENT="$WORK/client"
: > "$CLIENT"
OUTER="vs6engineclient$$"
SOCKS+=("$OUTER")
O() { tmux -L "$OUTER" "$@"; }
O -f /dev/null new-session -d -x 80 -y 25 -s c "while [ ! -f '$WORK/attach' ]; do sleep 0.05; done; TMUX= TERM=xterm-256color exec tmux -L '$SOCK' attach -t s"
O set -s escape-time 0
O set -g status off
O pipe-pane -O -t c "cat >> '$CLIENT'"
touch "$WORK/attach"
for i in $(seq 100); do
  [ "$(T list-clients | wc -l)" = 1 ] && break
  sleep 0.05
done
[ "$(T list-clients | wc -l)" = 1 ] || fail "the client did not attach"
T pipe-pane -O -t s "cat >> '$BYTES'"
sleep 0.2
touch "$WORK/go"

# Waits until vs6 and the client have written nothing more for a while.
settle() {
  local size last="" i
  for i in $(seq 100); do
    size="$(stat -c %s "$BYTES") $(stat -c %s "$CLIENT")"
    if [ "$size" = "$last" ]; then return 0; fi
    last=$size
    sleep 0.3
  done
  fail "vs6 never stopped writing"
}

STEPS=()
step() {
  settle
  local n=${#STEPS[@]} capture cursor
  capture="$WORK/step$n.txt"
  T capture-pane -p -e -N -t s > "$capture"
  cursor=$(T display -p -t s '#{cursor_x}:#{cursor_y}')
  # The bytes that made this screen, counted after the capture: nothing came
  # in between, or settle would not have returned.
  STEPS+=("$1:$(stat -c %s "$BYTES"):$(stat -c %s "$CLIENT"):$capture:$cursor")
}

wait_for "Press any key"
step start-screen
keys Space
wait_for "Quit to OS"
step main-menu

keys v
wait_for "Text of item 01"
step viewer-page-1
keys Right
wait_for "Text of item 02"
step viewer-page-2
keys End
wait_for "Caf"
step viewer-last-page
keys q
wait_for "Quit to OS"
step back-from-viewer

keys s
wait_for "Setup Info"
step setup
keys q
wait_for "Quit to OS"

keys c
wait_for "Choose the news item to edit or 0 to continue"
step colour-chooser
text "1"; keys Enter
wait_for "Foreground Colour"
step colour-editor
keys h
wait_for "Pick a colour"
step colour-picker
keys Right Enter
sleep 0.2
step colour-picked
keys q
wait_for "Quit to OS"

keys a
wait_for "Please enter the news items' header"
step add-header
text "Engine tour"; keys Enter
wait_for "Please enter the text of the news item"
text "A line typed in the tour."
step add-text
sleep 0.15; keys Escape; sleep 0.15
wait_for "Save this (Y/n) ?"
step add-save-question
keys y
wait_for "Quit to OS"
step main-menu-again

keys q
[ "$(wait_exit)" = 0 ] || fail "vs6 did not end with 0"
step after-quit
T pipe-pane -t s
O pipe-pane -t c

node "$ENGINE/editor_screens.mjs" "$BYTES" "$CLIENT" "${STEPS[@]}" || fail "the engine and tmux show different screens"
echo "engine and tmux agree on ${#STEPS[@]} screens ($(stat -c %s "$BYTES") bytes)"
