#!/usr/bin/env bash
# What the README's make commands run, read with make -n (nothing is built or
# installed): `make`, `make demo` and `make test` configure the one build
# folder the same way, with warnings that stop no build; WERROR=ON, as CI
# gives it, makes them errors; every build of .ci/run asks for that. Without
# root, a missing package is told with the command that installs it, for root
# to run: with sudo in front only where sudo is installed.
#
#   make_settings_test.sh <source dir>
set -euo pipefail
src=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/vs_make.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Not part of an outer make's job server, and none of its settings: a variable
# given on an outer make's command line (CI's make test WERROR=ON) reaches this
# script in the environment, where the make below would take it up.
unset MAKEFLAGS MFLAGS MAKELEVEL WERROR BUILD JOBS PREFIX

# The cmake configure line each target runs.
configure_line() {
  make -n -C "$src" BUILD="$work/build" "$@" 2> /dev/null | grep -E '^cmake -S \. -B ' | head -1
}
plain=$(configure_line build)
[ -n "$plain" ] || fail "make runs no configure line"
grep -qF -- '-DVESTAMAR_WERROR=OFF' <<< "$plain" || fail "make builds with warnings as errors: $plain"
for target in demo test all; do
  [ "$(configure_line "$target")" = "$plain" ] || fail "make $target configures otherwise: $(configure_line "$target")"
done
grep -qF -- '-DVESTAMAR_WERROR=ON' <<< "$(configure_line test WERROR=ON)" || fail "WERROR=ON is not passed on"
grep -qF -- '-DVESTAMAR_WERROR=ON' <<< "$(make -n -C "$src" BUILD="$work/build" package WERROR=ON 2> /dev/null)" ||
  fail "make package WERROR=ON does not pass it on"

# CI: each make test with WERROR=ON, each configure with -DVESTAMAR_WERROR=ON.
ci="$src/.ci/run"
grep -qE '^make test WERROR=ON$' "$ci" || fail ".ci/run does not run make test WERROR=ON"
! grep -E '^make test' "$ci" | grep -qv 'WERROR=ON' || fail ".ci/run runs make test without WERROR=ON"
configures=$(sed -e ':a' -e '/\\$/N; s/\\\n//; ta' "$ci" | grep -E '^cmake -S ')
[ "$(grep -c . <<< "$configures")" -ge 2 ] || fail ".ci/run: the clang and packager builds are missing"
while read -r line; do
  grep -qF -- '-DVESTAMAR_WERROR=ON' <<< "$line" || fail ".ci/run builds without warnings as errors: $line"
done <<< "$configures"

# The message for a package that is missing, as a user who is not root gets
# it (the test's own user, or nobody when the test runs as root), with and
# without sudo on PATH. A package of that name is never installed here.
cp "$src/Makefile" "$work/Makefile"
mkdir -p "$work/bin" "$work/bin-sudo"
for tool in dpkg-query grep id; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
  ln -s "$(command -v "$tool")" "$work/bin-sudo/$tool"
done
printf '#!/bin/sh\nexit 1\n' > "$work/bin-sudo/sudo"
chmod 755 "$work" "$work/bin" "$work/bin-sudo" "$work/bin-sudo/sudo"
chmod 644 "$work/Makefile"
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
deps_message() {  # the folder of tools on PATH
  (cd "$work" && "${as_user[@]}" env -i PATH="$1" HOME="$work" "$(command -v make)" -s deps-demo \
     DEMO_PACKAGES=vestamar-no-such-package 2>&1) && fail "make deps-demo with a package missing ended well"
  return 0
}
without=$(deps_message "$work/bin")
grep -qxF "deps: missing: vestamar-no-such-package" <<< "$without" || fail "no missing package named: $without"
grep -qxF "deps: run as root (su -): apt-get update && apt-get install -y vestamar-no-such-package" <<< "$without" ||
  fail "without sudo the command for root is not given: $without"
grep -qF sudo <<< "$without" && fail "sudo is named where there is none: $without"
with=$(deps_message "$work/bin-sudo")
grep -qxF "deps: run: sudo apt-get update && sudo apt-get install -y vestamar-no-such-package" <<< "$with" ||
  fail "with sudo the command is not given with sudo: $with"
echo "make settings ok"
