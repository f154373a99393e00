#!/usr/bin/env bash
# Wake-ups of the editor's idle screens; see idle_wakeups.py.
#
#   bench/idle_wakeups.sh [build-folder] [seconds]
set -euo pipefail
build=${1:-build}
shift || true
exec python3 "$(cd "$(dirname "$0")" && pwd)/idle_wakeups.py" "$build" "$@"
