#!/usr/bin/env bash
# Bytes sent to a real terminal and idle processor time of the editor; see
# terminal_bytes.py.
#
#   bench/terminal_bytes.sh [build-folder] [TERM ...]
set -euo pipefail
build=${1:-build}
shift || true
exec python3 "$(cd "$(dirname "$0")" && pwd)/terminal_bytes.py" "$build" "$@"
