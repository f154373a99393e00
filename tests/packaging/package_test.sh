#!/usr/bin/env bash
# The Debian package: built by CPack from this build, unpacked with dpkg-deb
# into a scratch folder (not installed), it holds the programs, the manual
# pages, the shipped files and the documents, and the programs run from there.
#
#   package_test.sh <build dir>
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/vs_package.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/installed_docs_check.sh"

# cpack first brings the build up to date; under `make test` it must not join
# that make's job server (its descriptors are not passed down to tests).
(cd "$build" && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL cpack -G DEB -B "$work/out" > "$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no .deb made"
dpkg-deb -I "$deb" > "$work/info"
grep -q '^ Package: vestamar$' "$work/info" || fail "package name: $(cat "$work/info")"
# The description tells what each program does: vsnews's feed and bulletin too.
description=$(sed -n '/^ Description: /,$p' "$work/info" | tr '\n' ' ' | tr -s ' ')
for job in "vs6," "vs6his," "vs5to6," "vsnews," "web page" "Atom feed" "bulletin of the news" "JSON"; do
  grep -qF -- "$job" <<< "$description" || fail "the package description does not tell of: $job
$description"
done
dpkg-deb -x "$deb" "$work/root"

prefix=$(find "$work/root" -path '*/bin/vs6' -printf '%h\n' | head -1)
[ -n "$prefix" ] || fail "no bin/vs6 in the package"
prefix=$(dirname "$prefix")
for f in bin/vs6 bin/vs6his bin/vs5to6 share/vestamar/config.dat share/vestamar/vs6.hlp \
         share/man/man1/vs6.1.gz share/man/man1/vs6his.1.gz share/man/man1/vs5to6.1.gz share/man/man1/vsnews.1.gz \
         share/man/man5/vestamar.5.gz bin/vsnews share/doc/vestamar/copyright share/doc/vestamar/changelog.gz \
         share/doc/vestamar/README.md share/doc/vestamar/file-formats.md share/doc/vestamar/operator-guide.md; do
  [ -f "$prefix/$f" ] || fail "$f is not in the package"
done
check_installed_docs "$work/root" "${prefix#"$work/root"}" || fail "the installed documents"
cmp -s "$prefix/share/vestamar/config.dat" "$build/share/config.dat" || fail "config.dat differs from the shipped one"

cd "$work"
version=$("$prefix/bin/vs6" --version) || fail "vs6 --version failed"
[ "$version" = "vs6 (Vestamar for Unix) $(sed -n 's/^ Version: //p' "$work/info")" ] ||
  fail "vs6 --version: $version"
help=$("$prefix/bin/vs6his" --help) || fail "vs6his --help failed"
grep -q -- '--quiet' <<< "$help" || fail "vs6his --help: $help"
[ -z "$(ls -A "$work" | grep -v -E '^(out|root|info|cpack.log)$')" ] || fail "a program left files behind"
echo "package ok: $(basename "$deb")"
