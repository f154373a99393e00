#!/usr/bin/env bash
# Sets up a demo board in BUILD_DIR/demo (settings, help, eight news items),
# writes its bulletins with "vs6 /W", and starts the editor on it when run in a
# terminal.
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

mkdir -p "$demo"
"$bin/make_config" "$here/config.txt" "$demo/config.dat"
cp "$here/vs6.hlp" "$demo/vs6.hlp"
"$bin/make_demo_news" "$here/demo_news.txt" "$demo/vs6.dat"

cd "$demo"
"$bin/vs6" /W

if [ -t 0 ] && [ -t 1 ]; then
  exec "$bin/vs6"
fi
echo "The demo board is in $demo"
echo "Its bulletins: $(ls "$demo" | grep -i -E '\.(ans|avt|asc)$' | sed "s|^|$demo/|" | tr '\n' ' ')"
echo "Start the editor there with: cd $demo && $bin/vs6"
