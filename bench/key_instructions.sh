#!/usr/bin/env bash
# Instructions and bytes per typed key, vs6 against nano under callgrind; see
# key_instructions.py.
#
#   bench/key_instructions.sh [build-folder] [short-keys long-keys]
set -euo pipefail
build=${1:-build}
shift || true
exec python3 "$(cd "$(dirname "$0")" && pwd)/key_instructions.py" "$build" "$@"
