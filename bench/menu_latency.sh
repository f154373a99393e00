#!/usr/bin/env bash
# From exec through the title box to the main menu; see menu_latency.py.
#
#   bench/menu_latency.sh [build-folder] [runs]
set -euo pipefail
build=${1:-build}
shift || true
exec python3 "$(cd "$(dirname "$0")" && pwd)/menu_latency.py" "$build" "$@"
