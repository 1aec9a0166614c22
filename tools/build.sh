#!/usr/bin/env bash
# tools/build.sh DIR [cmake options...]: configures and builds into DIR.
set -euo pipefail
dir=$1; shift
jobs=${RAF_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$(dirname "$0")/.." -B "$dir" "$@" >/dev/null
cmake --build "$dir" -j "$jobs"
