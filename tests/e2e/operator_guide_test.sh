#!/usr/bin/env bash
# The commands that docs/operator-guide.md shows, run as the guide shows them,
# so that the guide and the programs cannot drift apart. The guide is the one
# source: every fenced block after a line "<!-- test -->" or
# "<!-- test: cron -->" is taken from it (and then from the README, whose
# nightly line is marked the same way) and run here on a scratch board with
# the built programs.
#
# "<!-- test -->" blocks (sh): each line runs in one shell that lives across
# the blocks (a cd stays), stdin from /dev/null unless the line says otherwise.
# A line ends with exit code 0 unless its comment says "exit N"; a comment
# with says "TEXT" wants TEXT in what the line printed (stdout and stderr);
# one with "writes no bulletin" wants no bulletin file made or changed.
# A block with "mkdir -p /bbs/news" starts a fresh board.
#
# "<!-- test: cron -->" blocks: each line is a crontab line. NAME=value lines
# set the job's environment; a job line loses its five time fields and runs
# under sh with cron's own environment (PATH=/usr/bin:/bin, nothing else), and
# must end with exit code 0 and print nothing, as cron mails whatever a job
# prints.
#
# The guide's paths map onto the scratch folder: /usr/local/bin onto the built
# programs, /usr/local/share/vestamar onto the shipped files, /bbs/news onto
# the board, /mnt/dos onto a DOS disk with a board of each release.
#
#   operator_guide_test.sh <bin dir> <source dir>
set -uo pipefail
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
guide=$src/docs/operator-guide.md
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The shipped files, as installed.
share=$scratch/share/vestamar
mkdir -p "$share"
cp "$bin/../share/config.dat" "$src/data/vs6.hlp" "$share/" || { echo "FAIL: no shipped files"; exit 1; }

# A DOS disk: a board of this release in upper-case names (two items and their
# history) and one of the previous release, a VS5.DAT of 32 items.
dos=$scratch/dos
mkdir -p "$dos/BBS/NEWS" "$dos/BBS/NEWS5" "$scratch/make"
(
  cd "$scratch/make" && cp "$share/config.dat" "$share/vs6.hlp" . &&
    echo "Nodes 1 to 4 are up." | "$bin/vsnews" add --header "Four lines" &&
    echo "A new file area." | "$bin/vsnews" add --header "Files" &&
    mv vs6.dat "$dos/BBS/NEWS/VS6.DAT" && mv config.dat "$dos/BBS/NEWS/CONFIG.DAT" &&
    mv vs6his.dat "$dos/BBS/NEWS/VS6HIS.DAT"
) || { echo "FAIL: the DOS board could not be made"; exit 1; }
head -c $((1230 * 32)) /dev/zero > "$dos/BBS/NEWS5/VS5.DAT"

boards=0
board=$scratch/board0
map_paths() {
  sed -e "s#/usr/local/bin/#$bin/#g" -e "s#/usr/local/share/vestamar/#$share/#g" \
      -e "s#/bbs/news#$board#g" -e "s#/mnt/dos/#$dos/#g" <<< "$1"
}

# The marked blocks, each as: a line "@@ kind", then its lines.
blocks=$(awk '
  /^<!-- test(: cron)? -->$/ { kind = ($0 ~ /cron/) ? "cron" : "sh"; armed = 1; next }
  armed && /^```/ { armed = 0; inside = 1; print "@@ " kind; next }
  inside && /^```$/ { inside = 0; next }
  inside { print }
  armed && !/^$/ { armed = 0 }
' "$guide" "$src/README.md")
[ "$(grep -c '^@@ sh' <<< "$blocks")" -ge 4 ] || fail "the guide has fewer tested sh blocks than it should"
[ "$(grep -c '^@@ cron' <<< "$blocks")" -ge 3 ] || fail "the guide has fewer tested crontab blocks than it should"

# The bulletins of the board as they stand: names, sizes, times.
bulletins() { find "$board" -maxdepth 1 -iname 'news.a[nvs][sct]' -printf '%f %s %T@\n' 2>/dev/null | sort; }

export PATH="$bin:$PATH"
log=$scratch/log
kind=""
cronenv=()
lines_run=0
while IFS= read -r line; do
  if [[ $line == "@@ "* ]]; then
    kind=${line#@@ }
    cronenv=()
    continue
  fi
  [[ -z ${line// /} || $line == \#* ]] && continue
  if [[ $line == *"mkdir -p /bbs/news"* ]]; then
    boards=$((boards + 1))
    board=$scratch/board$boards
  fi
  command=$line
  comment=""
  if [[ $line =~ ^(.*[^[:space:]])[[:space:]]+#[[:space:]](.*)$ ]]; then
    command=${BASH_REMATCH[1]}
    comment=${BASH_REMATCH[2]}
  fi
  lines_run=$((lines_run + 1))
  if [ "$kind" = cron ]; then
    if [[ $line =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; then
      cronenv+=("$(map_paths "$line")")
      continue
    fi
    # Five time fields, then the job.
    job=$(sed -E 's/^[[:space:]]*([^[:space:]]+[[:space:]]+){5}//' <<< "$line")
    job=$(map_paths "$job")
    rm -f "$board"/NEWS.* "$board"/NEWSHIS.*
    env -i HOME="$scratch" SHELL=/bin/sh LOGNAME=board PATH=/usr/bin:/bin "${cronenv[@]}" \
      /bin/sh -c "$job" > "$log" 2>&1 < /dev/null
    rc=$?
    [ "$rc" = 0 ] || fail "crontab line ended with $rc: $line"$'\n'"$(cat "$log")"
    [ -s "$log" ] && fail "crontab line printed something (cron would mail it): $line"$'\n'"$(cat "$log")"
    [ -s "$board/NEWS.ANS" ] || fail "crontab line wrote no NEWS.ANS: $line"
    if [[ $job == *vs6his* ]]; then
      [ -s "$board/NEWSHIS.ASC" ] || fail "crontab line wrote no NEWSHIS.ASC: $line"
    fi
    continue
  fi
  want=0
  [[ $comment =~ (^|[^a-z])exit[[:space:]]+([0-9]+) ]] && want=${BASH_REMATCH[2]}
  says=""
  [[ $comment =~ says[[:space:]]+\"([^\"]*)\" ]] && says=${BASH_REMATCH[1]}
  mapped=$(map_paths "$command")
  before=$(bulletins)
  { eval "$mapped"; } > "$log" 2>&1 < /dev/null
  rc=$?
  if [[ $comment == *"writes no bulletin"* ]] && [ "$(bulletins)" != "$before" ]; then
    fail "'$line' wrote a bulletin: $(bulletins)"
  fi
  [ "$rc" = "$want" ] || fail "'$line' ended with $rc, the guide says $want"$'\n'"$(cat "$log")"
  if [ -n "$says" ] && ! grep -qF -- "$says" "$log"; then
    fail "'$line' did not print \"$says\""$'\n'"$(cat "$log")"
  fi
done <<< "$blocks"

[ "$lines_run" -ge 15 ] || fail "only $lines_run lines of the guide were run"

# What the guide's runs leave behind, as it says: the DOS board's bulletins
# were written from its items, and vs5to6 replaced them with 30 items.
[ -s "$scratch/board1/NEWS.ANS" ] || fail "the board started in the guide has no bulletin"
if [ -d "$scratch/board2" ]; then
  ls "$scratch/board2" | grep -qix vs6.dat || fail "the DOS board has no vs6.dat"
  [ "$(ls "$scratch/board2" | grep -icx vs6.dat)" = 1 ] || fail "the DOS board holds vs6.dat twice: $(ls "$scratch/board2")"
  size=$(stat -c %s "$(ls -d "$scratch/board2"/* | grep -ix ".*/vs6.dat")")
  [ "$size" = $((1469 * 30)) ] || fail "the converted vs6.dat is $size bytes, not 30 items"
else
  fail "the guide made no second board for the move from DOS"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "PASS: $lines_run lines of docs/operator-guide.md and README.md"
