#!/usr/bin/env bash
# Checks the C++ layout against .clang-format (clang-format 14, as Debian
# ships it), and changes nothing.
#
#   tools/check_format.sh [BASE]   the lines changed since BASE, committed or
#                                  not (default: where this branch left main)
#   tools/check_format.sh --all    every C++ file of the tree
#
# Prints what clang-format would change; exits 0 when that is nothing, 1 when
# something is not formatted, 2 when the check cannot run.
set -uo pipefail

cd "$(git rev-parse --show-toplevel 2>/dev/null)" || { echo "check_format: not in a git work tree" >&2; exit 2; }

clang_format=$(command -v clang-format-14 || command -v clang-format) ||
  { echo "check_format: clang-format is not installed (make deps installs it)" >&2; exit 2; }
git_clang_format=$(command -v git-clang-format-14 || command -v git-clang-format) ||
  { echo "check_format: git-clang-format is not installed (it comes with clang-format)" >&2; exit 2; }

if [ "${1:-}" = "--all" ]; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
  [ "${#files[@]}" -gt 0 ] || { echo "check_format: no C++ files"; exit 0; }
  # --dry-run names each line that would change; -Werror makes that a failure.
  if "$clang_format" --dry-run -Werror "${files[@]}"; then
    echo "check_format: all ${#files[@]} C++ files are formatted"
    exit 0
  fi
  exit 1
fi

base=${1:-}
if [ -z "$base" ]; then
  base=$(git merge-base HEAD main 2>/dev/null) || base=HEAD
fi
git rev-parse --verify --quiet "$base^{commit}" > /dev/null ||
  { echo "check_format: no such commit: $base" >&2; exit 2; }

# git-clang-format 14 ends well whether or not it finds a change; what it
# prints tells.
out=$("$git_clang_format" --binary "$clang_format" --extensions cpp,h --diff "$base" -- 2>&1)
status=$?
if [ "$status" -ne 0 ]; then
  printf '%s\n' "$out" >&2
  exit 2
fi
if grep -q '^diff --git' <<< "$out"; then
  printf '%s\n' "$out"
  echo "check_format: the lines above, changed since $(git rev-parse --short "$base"), are not formatted" \
       "(git clang-format $(git rev-parse --short "$base") formats them)"
  exit 1
fi
echo "check_format: the C++ lines changed since $(git rev-parse --short "$base") are formatted"
