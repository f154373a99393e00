#!/usr/bin/env bash
# vs6 killed with SIGKILL in the middle of its saves, again and again in the
# same folder: vs6.dat and config.dat must always be whole (vs6.dat a multiple
# of 1469 bytes of decodable records, config.dat exactly 116 bytes of one
# decodable record), holding either what was there before the save in progress
# or what it was writing; and the next run must start on them.
#
# The keys come from a pipe (no terminal: the screen is drawn nowhere, and the
# buttons' press animation costs no time). Each round of keys adds an item,
# changes the prompt, switches the history option and deletes the item, so
# the run goes from save to save. Each kill is aimed: it waits until a save's
# temporary file is there, then kills at once. A kill that landed inside a
# save leaves that temporary file behind; the test counts them and fails when
# fewer than a quarter of its kills did, since a kill that misses every save
# tests nothing. Several boards are killed side by side to keep it short.
#
#   kill_during_save_test.sh <bin dir> <source dir> [kills per board] [boards]
set -euo pipefail

BIN=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
SHARE=$(cd "$BIN/../share" && pwd)
ROUNDS=${3:-20}
SHARDS=${4:-4}

WORK=$(mktemp -d /tmp/vs6kill.XXXXXX)
SHARD_PIDS=()
trap 'for p in "${SHARD_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done; wait; rm -rf "$WORK"' EXIT

# Keys for vs6: the start-up screen's key, then rounds of saves for ever (the
# main menu drops keys typed while the program was starting, hence the pause).
feed() {
  printf ' '
  sleep 0.1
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
saves_under_way() { compgen -G ".vs6.dat.*" > /dev/null || compgen -G ".config.dat.*" > /dev/null; }

# One board, killed ROUNDS times; writes "kills caught" to its result file, or
# the reason it failed.
shard() {
  local board=$1 result=$2 round vs6 feeder caught=0 i original
  fail() {
    echo "FAIL (board $board, round $round): $*" > "$result"
    ls -la "$board" >> "$result"
    kill "$feeder" 2>/dev/null || true
    kill -9 "$vs6" 2>/dev/null || true
    exit 1
  }
  check_news() {
    local f=vs6.dat size r base l header
    # Killed inside the very first save: there was no vs6.dat before it.
    [ -e "$f" ] || return 0
    size=$(stat -c %s "$f")
    ((size % 1469 == 0)) || fail "vs6.dat is $size bytes, not whole records"
    local -a b
    read -r -a b <<< "$(bytes_of "$f" | tr '\n' ' ')"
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
    local f=config.dat size prompt
    size=$(stat -c %s "$f")
    [ "$size" = 116 ] || fail "config.dat is $size bytes"
    local -a b
    read -r -a b <<< "$(bytes_of "$f" | tr '\n' ' ')"
    ((b[1] >= 1 && b[1] <= 3)) || fail "config.dat: justification ${b[1]}"
    ((b[2] <= 40 && b[75] <= 12 && b[88] <= 12 && b[101] <= 12)) || fail "config.dat: string lengths"
    ((b[74] <= 1 && b[114] <= 1 && b[115] <= 1)) || fail "config.dat: switches"
    prompt=$(text_at "$f" 3 "${b[2]}")
    [[ "$prompt" == "$original" || "$prompt" =~ ^Prompt\ [0-9]+$ ]] || fail "config.dat: prompt '$prompt'"
    cmp -s <(text_at "$f" 43 31) <(text_at "$SHARE/config.dat" 43 31) || fail "config.dat: reserved bytes changed"
  }

  mkdir -p "$board"
  cd "$board"
  cp "$SHARE/config.dat" "$SRC/data/vs6.hlp" .
  original=$(dd if=config.dat bs=1 skip=3 count=$(($(od -An -tu1 -j2 -N1 config.dat))) 2>/dev/null)
  mkfifo keys nap
  # A read on a pipe that nobody writes to: a short wait without a process.
  local napper
  exec {napper}<> nap
  for ((round = 1; round <= ROUNDS; round++)); do
    feed > keys &
    feeder=$!
    VS6_KEYS_FROM_STDIN=1 "$BIN/vs6" < keys > /dev/null 2>&1 &
    vs6=$!
    # Past the start and its own save, let a few saves go by (a different
    # one is hit each time), then kill as soon as one is under way.
    sleep "0.1$((RANDOM % 4))"
    for ((i = 0; i < 5000; i++)); do
      saves_under_way && break
      kill -0 "$vs6" 2>/dev/null || fail "vs6 ended before it was killed"
      read -r -t 0.0005 -u "$napper" _ || true
    done
    kill -9 "$vs6" 2>/dev/null || fail "vs6 ended before it was killed"
    wait "$vs6" 2>/dev/null || true
    kill "$feeder" 2>/dev/null || true
    wait "$feeder" 2>/dev/null || true
    # What a killed save leaves behind is its own temporary file, never the data.
    if saves_under_way; then caught=$((caught + 1)); fi
    check_news
    check_config
    # A history record is one write; none is ever cut.
    (($(stat -c %s vs6his.dat 2>/dev/null || echo 0) % 77 == 0)) || fail "vs6his.dat holds a partial record"
    rm -f .vs6.dat.* .config.dat.*
  done
  echo "$caught" > "$result"
}

for ((s = 1; s <= SHARDS; s++)); do
  (shard "$WORK/board$s" "$WORK/result$s") &
  SHARD_PIDS+=($!)
done
status=0
for p in "${SHARD_PIDS[@]}"; do wait "$p" || status=1; done
SHARD_PIDS=()

kills=$((ROUNDS * SHARDS))
caught=0
for ((s = 1; s <= SHARDS; s++)); do
  result=$(cat "$WORK/result$s" 2>/dev/null || echo "FAIL (board $s): no result")
  if [[ "$result" =~ ^[0-9]+$ ]]; then
    caught=$((caught + result))
  else
    echo "$result"
    status=1
  fi
done
[ "$status" = 0 ] || exit 1
echo "$caught of $kills kills landed inside a save (a save's temporary file left behind)"
if ((caught * 4 < kills)); then
  echo "FAIL: fewer than a quarter of the kills landed inside a save: the test did not test the saves"
  exit 1
fi
echo "PASS: $kills kills, files whole every time, $caught of them inside a save"
