#!/usr/bin/env bash
# bench/count_figures.sh [BUILD_DIR [FLOOR_DIR]]: for every command of
# bench/command_pairs.sh and its floor, the figures that do not depend on
# the machine's load, as a Markdown table:
#
#   instructions   valgrind --tool=callgrind, "Collected" (the whole
#                  process, dynamic loading included)
#   syscalls       strace -c -f, the calls of the total line
#   page faults    /usr/bin/time, minor and major faults together
#
# The imports start from a fresh copy of their card for every count. Needs
# valgrind, strace and GNU time (Debian: valgrind, strace, time); BUILD_DIR
# and FLOOR_DIR as for bench/paired_figures.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-bench}" && pwd)
floors=$(cd "${2:-$build}" && pwd)
raf=$build/bin/raf
for tool in valgrind strace /usr/bin/time "$raf" "$floors/bin/raf_bench_card"; do
  command -v "$tool" >/dev/null || { echo "count_figures: $tool is missing" >&2; exit 1; }
done
# shellcheck source=bench/command_pairs.sh
. "$root/bench/command_pairs.sh"
card_folder raf-counts

# counts PREPARE COMMAND...: "instructions | syscalls | page faults" of one
# run each.
counts() {
  local prepare=$1 ir calls faults
  shift
  [ -n "$prepare" ] && sh -c "$prepare"
  ir=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
       sed -n 's/.*Collected : *\([0-9]*\).*/\1/p')
  [ -n "$prepare" ] && sh -c "$prepare"
  strace -c -f -o "$work/strace.txt" "$@" >/dev/null 2>&1
  calls=$(awk '$NF == "total" {print $4}' "$work/strace.txt")
  [ -n "$prepare" ] && sh -c "$prepare"
  faults=$(/usr/bin/time -f '%R %F' "$@" 2>&1 >/dev/null | tail -n 1 | awk '{print $1 + $2}')
  echo "$ir | $calls | $faults"
}
# The counts of a command and of its floor, one row.
count_row() {
  local label=$1 prepare=$3 cmd=()
  shift 3
  while [ "$1" != "--" ]; do cmd+=("$1"); shift; done
  shift
  echo "| $label | $(counts "$prepare" "${cmd[@]}") | $(counts "$prepare" "$@") |"
}

echo "| command | raf instructions | raf syscalls | raf page faults | floor instructions | floor syscalls | floor page faults |"
echo "|---|---:|---:|---:|---:|---:|---:|"
command_pairs count_row
