#!/usr/bin/env bash
# vs6 killed with SIGKILL at random moments while it saves, again and again in
# the same folder: vs6.dat and config.dat must always be whole (vs6.dat a
# multiple of 1469 bytes of decodable records, config.dat exactly 116 bytes of
# one decodable record), holding either what was there before the save in
# progress or what it was writing; and the next run must start on them.
#
# The keys come from a pipe (no terminal: the screen is drawn nowhere). Each
# round adds an item, changes the prompt, switches the history option and
# deletes the item, so nearly all of the run's time is spent in saves.
#
#   kill_during_save_test.sh <bin dir> <source dir> [rounds]
set -euo pipefail

BIN=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
SHARE=$(cd "$BIN/../share" && pwd)
ROUNDS=${3:-40}

WORK=$(mktemp -d /tmp/vs6kill.XXXXXX)
VS6_PID=""
FEED_PID=""
stop_run() {
  [ -n "$FEED_PID" ] && kill "$FEED_PID" 2>/dev/null || true
  [ -n "$VS6_PID" ] && kill -9 "$VS6_PID" 2>/dev/null || true
  [ -n "$FEED_PID" ] && wait "$FEED_PID" 2>/dev/null || true
  [ -n "$VS6_PID" ] && wait "$VS6_PID" 2>/dev/null || true
  FEED_PID=""
  VS6_PID=""
}
trap 'stop_run; rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL (round $round): $*"
  ls -la "$WORK/board"
  exit 1
}

mkdir -p "$WORK/board"
cd "$WORK/board"
cp "$SHARE/config.dat" "$SRC/data/vs6.hlp" .
ORIGINAL_PROMPT=$(dd if=config.dat bs=1 skip=3 count=$(($(od -An -tu1 -j2 -N1 config.dat))) 2>/dev/null)
mkfifo "$WORK/keys"

# Keys for vs6: the start-up screen's key, then rounds of saves for ever (the
# menu drops keys typed before it is drawn, hence the pauses at the start).
feed() {
  sleep 0.15
  printf ' '
  sleep 0.2
  local i=0
  while :; do
    i=$((i + 1))
    printf 'aKill test %d\rline of round %d\033y' "$i" "$i"
    printf 's2Prompt %d\r8n8yq' "$i"
    printf 'd1\ry'
  done
}

bytes_of() { od -An -tu1 -v "$1"; }
text_at() { dd if="$1" bs=1 skip="$2" count="$3" 2>/dev/null; }

check_news() {
  local f=vs6.dat size
  size=$(stat -c %s "$f")
  ((size % 1469 == 0)) || fail "vs6.dat is $size bytes, not whole records"
  local -a b
  read -r -a b <<< "$(bytes_of "$f" | tr '\n' ' ')"
  local r base l header
  for ((r = 0; r < size / 1469; r++)); do
    base=$((r * 1469))
    ((b[base] <= 15 && b[base + 1] <= 15 && b[base + 2] <= 15 && b[base + 3] <= 7)) || fail "record $r: colours"
    ((b[base + 4] <= 70)) || fail "record $r: header length ${b[base + 4]}"
    for ((l = 0; l < 18; l++)); do
      ((b[base + 83 + 77 * l] <= 76)) || fail "record $r: line $l length"
    done
    header=$(text_at "$f" $((base + 5)) "${b[base + 4]}")
    [[ "$header" =~ ^Kill\ test\ [0-9]+$ ]] || fail "record $r: header '$header'"
  done
}

check_config() {
  local f=config.dat size
  size=$(stat -c %s "$f")
  [ "$size" = 116 ] || fail "config.dat is $size bytes"
  local -a b
  read -r -a b <<< "$(bytes_of "$f" | tr '\n' ' ')"
  ((b[1] >= 1 && b[1] <= 3)) || fail "config.dat: justification ${b[1]}"
  ((b[2] <= 40 && b[75] <= 12 && b[88] <= 12 && b[101] <= 12)) || fail "config.dat: string lengths"
  ((b[74] <= 1 && b[114] <= 1 && b[115] <= 1)) || fail "config.dat: switches"
  local prompt
  prompt=$(text_at "$f" 3 "${b[2]}")
  [[ "$prompt" == "$ORIGINAL_PROMPT" || "$prompt" =~ ^Prompt\ [0-9]+$ ]] || fail "config.dat: prompt '$prompt'"
  cmp -s <(text_at "$f" 43 31) <(text_at "$SHARE/config.dat" 43 31) || fail "config.dat: reserved bytes changed"
}

kills_in_save=0
for ((round = 1; round <= ROUNDS; round++)); do
  feed > "$WORK/keys" &
  FEED_PID=$!
  VS6_KEYS_FROM_STDIN=1 "$BIN/vs6" < "$WORK/keys" > /dev/null 2>&1 &
  VS6_PID=$!
  # Past the start (0.35 s of pauses), then somewhere in the rounds of saves.
  sleep "0.$((40 + RANDOM % 50))"
  kill -0 "$VS6_PID" 2>/dev/null || fail "vs6 ended before it was killed"
  # A temporary file next to vs6.dat or config.dat means a save was under way.
  if compgen -G ".vs6.dat.*" > /dev/null || compgen -G ".config.dat.*" > /dev/null; then
    kills_in_save=$((kills_in_save + 1))
  fi
  kill -9 "$VS6_PID"
  stop_run
  check_news
  check_config
  # A history record is one write; none is ever cut.
  (($(stat -c %s vs6his.dat 2>/dev/null || echo 0) % 77 == 0)) || fail "vs6his.dat holds a partial record"
  # What a killed save leaves behind is its own temporary file, never the data.
  rm -f .vs6.dat.* .config.dat.*
done
echo "PASS: $ROUNDS kills, files whole every time ($kills_in_save caught with a save's temporary file present)"
