#!/usr/bin/env bash
# The package as Debian would take it: built as `make package` builds it (a
# build of its own installing under /usr), lintian finds no error, no warning
# and no hardening lack; the paths its documents name are in it and their links
# resolve. Skipped (77) where lintian is not installed (make deps installs it).
#
#   lintian_test.sh <source dir>
set -euo pipefail
src=$(cd "$1" && pwd)
command -v lintian > /dev/null || { echo "SKIP: lintian is not installed"; exit 77; }
work=$(mktemp -d /tmp/vs_lintian.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$src/tests/packaging/installed_docs_check.sh"

# Not part of an outer make's job server (its descriptors are not passed down).
unset MAKEFLAGS MFLAGS MAKELEVEL
cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
  > "$work/log" 2>&1 || { cat "$work/log"; fail "configure"; }
cmake --build "$work/build" -j "$(nproc 2>/dev/null || echo 4)" > "$work/log" 2>&1 || { tail -30 "$work/log"; fail "build"; }
(cd "$work/build" && cpack -G DEB > "$work/log" 2>&1) || { cat "$work/log"; fail "cpack"; }
deb=$(ls "$work"/build/*.deb)

# -I adds the hardening tags (hardening-no-pie, -no-fortify-functions,
# -no-relro, -no-bindnow); of the informational tags those are the ones
# that count here.
report=$(lintian -I "$deb" 2>&1 | grep -v '^running with root privileges' || true)
problems=$(grep -E '^(E|W): |^I: [^ ]+ hardening-' <<< "$report" || true)
[ -z "$problems" ] || fail "lintian:
$problems"

dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/vs6 usr/bin/vs6his usr/bin/vs5to6 usr/bin/vsnews; do
  file "$work/root/$f" | grep -q 'stripped' && ! file "$work/root/$f" | grep -q 'not stripped' || fail "$f is not stripped"
done
check_installed_docs "$work/root" /usr || fail "the installed documents"
# The programs name the shipped files where the package put them.
"$work/root/usr/bin/vs6" --help | grep -qF 'cp /usr/share/vestamar/config.dat /usr/share/vestamar/vs6.hlp .' ||
  fail "vs6 --help does not name /usr/share/vestamar"
echo "lintian ok: $(basename "$deb")"
