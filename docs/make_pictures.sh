#!/usr/bin/env bash
# Makes the pictures in docs/pictures/: the editor's main menu, a viewer page and
# the box after "Write Ansi/Ascii", drawn by the editor itself on the demo board
# and saved as DOS screen dumps, and the demo board's ANSI bulletin, one PNG for
# each screen a caller sees: the file fed to the xterm.js terminal engine as a
# board feeds it (tests/engine, installed by `make deps`) and the engine's
# screen at each item end saved as a DOS screen dump. ansilove (Debian package)
# draws them all with the PC's VGA font.
#
#   bash docs/make_pictures.sh [BUILD_DIR]      (default: build)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
out="$root/docs/pictures"

if ! command -v ansilove >/dev/null; then
  echo "make_pictures: ansilove is missing (apt-get install ansilove)" >&2
  exit 1
fi
engine="$root/tests/engine"
if ! command -v node >/dev/null || [ ! -d "$engine/node_modules/@xterm/headless" ]; then
  echo "make_pictures: the terminal engine is missing (make deps)" >&2
  exit 1
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
build="$(cd "$build" && pwd)"
cmake --build "$build" --target make_screens make_config make_demo_news -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
bin="$build/bin"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
board="$work/board"
mkdir -p "$board" "$out"

# The demo board, as `make demo` sets it up.
"$bin/make_config" "$root/data/config.txt" "$board/config.dat"
cp "$root/data/vs6.hlp" "$board/vs6.hlp"
"$bin/make_demo_news" "$root/data/demo_news.txt" "$board/vs6.dat" >/dev/null

# The editor's screens; "Write Ansi/Ascii" also leaves the bulletins in the board.
"$bin/make_screens" "$board" "$work"
for dump in main_menu viewer bulletins_written; do
  # -i: attribute bit 7 is a bright background, as the editor sets the screen.
  ansilove -q -i -b 9 -c 80 -t bin -o "$out/$dump.png" "$work/$dump.bin" >/dev/null
done

# The ANSI bulletin, screen by screen as a caller's terminal shows it.
ansi="$(find "$board" -maxdepth 1 -type f -iname '*.ans' | head -n 1)"
if [ -z "$ansi" ]; then
  echo "make_pictures: no ANSI bulletin was written" >&2
  exit 1
fi
rm -f "$out"/bulletin-*.png
pages="$(node "$engine/screens.mjs" count "$ansi")"
for ((i = 1; i <= pages; i++)); do
  node "$engine/screens.mjs" dump "$ansi" "$i" "$work/bulletin-$i.bin"
  ansilove -q -b 9 -c 80 -t bin -o "$out/bulletin-$i.png" "$work/bulletin-$i.bin" >/dev/null
done

echo "make_pictures: $((3 + pages)) pictures in $out"
