#!/usr/bin/env bash
# Makes docs/pictures/vsnews-page.png: the web page of `vsnews html` for a board
# of two items, rendered by headless Chromium (Debian package chromium). The
# items come in through `vsnews import`, so their dates are fixed.
#
#   bash docs/make_vsnews_picture.sh [BUILD_DIR]      (default: build)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
command -v chromium >/dev/null || { echo "make_vsnews_picture: chromium is missing (apt-get install chromium)" >&2; exit 1; }
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
build="$(cd "$build" && pwd)"
cmake --build "$build" --target vsnews make_config -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/board" "$work/profile"
"$build/bin/make_config" "$root/data/config.txt" "$work/board/config.dat"
blank='"", "", "", "", "", "", "", "", "", "", "", "", "", ""'
cat > "$work/news.json" <<JSON
{"format": "vestamar-news", "version": 1, "items": [
 {"header": "New files this week", "date": {"day": 14, "month": 6, "year": 2025},
  "colours": {"header": 14, "line": 9, "text": 11, "background": 1},
  "lines": [" VESTAMAR.ZIP   the news editor, now for Unix", " ANSILOVE.ZIP   pictures of ANSI screens",
            "", " \u2592\u2592 Download them from file area 3 \u2592\u2592", $blank]},
 {"header": "Sysop's <b>BBQ</b> & \"chips\" night", "date": {"day": 7, "month": 6, "year": 2025},
  "colours": {"header": 15, "line": 12, "text": 7, "background": 0},
  "lines": ["", "          Saturday at eight, in the garden behind the shop.", "",
            "             Bring a modem, a friend and a good appetite.", $blank]}
]}
JSON
cd "$work/board"
"$build/bin/vsnews" import "$work/news.json"
"$build/bin/vsnews" html --output "$work/page.html"
sandbox=""
[ "$(id -u)" = 0 ] && sandbox="--no-sandbox"
chromium --headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update \
  --disable-sync --user-data-dir="$work/profile" $sandbox --hide-scrollbars --window-size=810,450 \
  --screenshot="$root/docs/pictures/vsnews-page.png" "file://$work/page.html" >/dev/null 2>&1
echo "docs/pictures/vsnews-page.png"
