#!/usr/bin/env bash
# Lays out a fresh demo board in BUILD_DIR/demo (settings, help, eight news
# items), writes its bulletins with "vs6 /W", and starts the editor on it when
# run in a terminal. The folder is made anew on every run, so each demo starts
# from the same board; what an earlier run left there goes.
#
#   bash data/make_demo.sh BUILD_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "$1" && pwd)"
bin="$build/bin"
demo="$build/demo"

for tool in vs6 make_config make_demo_news; do
  if [ ! -x "$bin/$tool" ]; then
    echo "make_demo: $bin/$tool is missing; build first (cmake --build $build)" >&2
    exit 1
  fi
done

rm -rf "$demo"
mkdir -p "$demo"
"$bin/make_config" "$here/config.txt" "$demo/config.dat"
cp "$here/vs6.hlp" "$demo/vs6.hlp"
"$bin/make_demo_news" "$here/demo_news.txt" "$demo/vs6.dat"

cd "$demo"
"$bin/vs6" --quiet /W

bulletins=$(ls "$demo" | grep -i -E '\.(ans|avt|asc)$' | sed "s|^|$demo/|" | tr '\n' ' ')
echo "The demo board is in $demo (made anew by every make demo)."
if [ -t 0 ] && [ -t 1 ]; then
  echo "Starting the editor there; Q in the main menu quits."
  sleep 1
  status=0
  "$bin/vs6" || status=$?
  echo "The demo board is in $demo"
  echo "Its bulletins: $bulletins"
  echo "Start the editor there again with: cd $demo && $bin/vs6"
  exit $status
fi
echo "Its bulletins: $bulletins"
echo "Start the editor there with: cd $demo && $bin/vs6"
