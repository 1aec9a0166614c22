#!/usr/bin/env bash
# tools/soak-gui.sh [N]: runs the whole GUI suite (the tests labelled "gui")
# N times in a row (50 when not given), each time plainly (build/) and then
# under AddressSanitizer and UBSan (build-asan/), while the full suite of
# both builds runs over and over beside it to load the machine. Stops at the
# first failure and exits non-zero; the failing run's output is kept in
# the log folder it names.
#
# Builds both folders first. RAF_SOAK_JOBS (default 4) is the -j of each
# ctest: the GUI suite and the load each run that many tests at a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${1:-50}
jobs=${RAF_SOAK_JOBS:-4}
case $runs in '' | *[!0-9]*) echo "soak-gui: N must be a number, not '$runs'" >&2; exit 2 ;; esac

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
tools/build.sh build
tools/build.sh build-asan -DRAF_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

logs=$(mktemp -d "${TMPDIR:-/tmp}/raf-soak.XXXXXX")

# The load runs from copies of the builds' test lists, so that its ctest
# keeps its logs apart from the soak's (the lists name the programs by
# absolute path; nothing is built or copied but the lists).
mirror() {
  local from=$1 to=$2
  (cd "$from" && find . -name CTestTestfile.cmake -print0) |
    while IFS= read -r -d '' f; do
      mkdir -p "$to/$(dirname "$f")"
      cp "$from/$f" "$to/$f"
    done
}
mirror build "$logs/load-build"
mirror build-asan "$logs/load-asan"

# The load runs in a process group of its own, so that ending it ends its
# ctest and the tests that ctest started, and nothing else.
setsid bash -c '
  logs=$1 jobs=$2 round=0
  while :; do
    round=$((round + 1))
    for dir in load-build load-asan; do
      (cd "$logs/$dir" && ctest -j "$jobs" >"$logs/$dir.log" 2>&1) ||
        echo "load round $round ($dir): failures, see $logs/$dir.log" >>"$logs/load-failures.txt"
    done
    echo "$round" >"$logs/load-rounds"
  done' soak-load "$logs" "$jobs" &
load_pid=$!
stop_load() {
  kill -- "-$load_pid" 2>/dev/null || true
  wait "$load_pid" 2>/dev/null || true
}
trap stop_load EXIT

started=$(date +%s)
for ((i = 1; i <= runs; i++)); do
  for dir in build build-asan; do
    if ! (cd "$dir" && ctest -L gui -j "$jobs" --output-on-failure >"$logs/run-$i-$dir.log" 2>&1); then
      echo "soak-gui: run $i of $runs failed in $dir after $(($(date +%s) - started)) s:" >&2
      grep -E "Failed|FAIL!|Timeout|\*\*\*" "$logs/run-$i-$dir.log" | head -n 20 >&2 || true
      echo "soak-gui: full output in $logs/run-$i-$dir.log" >&2
      exit 1
    fi
    rm -f "$logs/run-$i-$dir.log"
  done
  echo "soak-gui: run $i of $runs passed (plain and sanitized)"
done
rounds=$(cat "$logs/load-rounds" 2>/dev/null || echo 0)
echo "soak-gui: $runs runs in a row passed in $(($(date +%s) - started)) s, beside $rounds" \
  "full rounds of the suite (plain and sanitized); logs of the load in $logs"
if [ -s "$logs/load-failures.txt" ]; then
  echo "soak-gui: the load itself had failures (not GUI runs):" >&2
  cat "$logs/load-failures.txt" >&2
fi
