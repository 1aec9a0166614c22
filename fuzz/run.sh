#!/usr/bin/env bash
# fuzz/run.sh [--seconds N] [--jobs J] [TARGET...]
#
# Builds the libFuzzer targets in build-fuzz (clang, AddressSanitizer and
# UBSan, no GUI) and runs each for N seconds (default 60), J at a time
# (default: all at once, up to the number of cores). Each target starts
# from its seed corpus in fuzz/corpus/<target>/ and keeps what it finds in
# build-fuzz/corpus/<target>/, so the repository's seeds stay small; the
# inputs of crashes land in build-fuzz/artifacts/<target>/. Before fuzzing,
# every file in fuzz/crashes/<target>/ is run once as a regression input.
# A summary line per target (executions, coverage, result) is printed; the
# script fails when any target crashed.
#
# TARGET names a target without its fuzz_ prefix (pts_line, mount_damaged...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=60
jobs=$(nproc 2>/dev/null || echo 2)
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    -*) echo "fuzz/run.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
case "$seconds" in ''|*[!0-9]*) echo "fuzz/run.sh: --seconds needs a whole number" >&2; exit 2 ;; esac
case "$jobs" in ''|*[!0-9]*|0) echo "fuzz/run.sh: --jobs needs a number above 0" >&2; exit 2 ;; esac

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DRAF_FUZZ=ON -DRAF_BUILD_GUI=OFF \
  -DRAF_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_all -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/bin/fuzz_*; do targets+=("$(basename "$program" | sed 's/^fuzz_//')"); done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
logs="$build/logs"
mkdir -p "$logs"

run_one() {
  local name=$1 program="$build/bin/fuzz_$1"
  local corpus="$build/corpus/$name" artifacts="$build/artifacts/$name/"
  local log="$logs/$name.log"
  [ -x "$program" ] || { echo "$name: no such fuzz target" >"$log.result"; return 1; }
  mkdir -p "$corpus" "$artifacts" "$root/fuzz/corpus/$name"
  : >"$log"
  # Known crash inputs first: each must now pass.
  if [ -d "$root/fuzz/crashes/$name" ] && [ -n "$(ls -A "$root/fuzz/crashes/$name")" ]; then
    if ! "$program" "$root/fuzz/crashes/$name"/* >>"$log" 2>&1; then
      echo "$name: a saved crash input still fails (see $log)" >"$log.result"
      return 1
    fi
  fi
  local status=0
  "$program" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts" \
    "$corpus" "$root/fuzz/corpus/$name" >>"$log" 2>&1 || status=$?
  local runs cov
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | sed 's/cov: //')
  if [ $status -eq 0 ]; then
    echo "$name: ${runs:-?} executions, coverage ${cov:-?}, no crash" >"$log.result"
  else
    echo "$name: CRASH after ${runs:-?} executions (exit $status); input in $artifacts, log $log" >"$log.result"
  fi
  return $status
}

pids=()
names=()
failed=0
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run_one "$name" &
  pids+=($!)
  names+=("$name")
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed=1
  cat "$logs/${names[$i]}.log.result"
done
exit $failed
