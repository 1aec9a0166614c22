#!/usr/bin/env bash
# bench/paired_figures.sh [BUILD_DIR [FLOOR_DIR]]: every `raf` command
# against the floor of the same work (bench/command_pairs.sh lists them),
# whole processes by turns: bin/raf_paired runs the command and its floor
# alternately, ROUNDS rounds, and gives the median of the per-round ratios.
# Prints a Markdown table.
#
# BUILD_DIR (default build-bench beside this folder) holds bin/raf;
# FLOOR_DIR (default BUILD_DIR) the floors, the runner and raf_bench_card, so
# that an older raf can be measured against the same floors. ROUNDS is
# RAF_PAIRED_ROUNDS (default 30), RAF_PAIRED_IMPORT_ROUNDS for the imports
# (default 20). The cards live in a temporary folder under $TMPDIR, removed
# at the end; the journal of every import is written there too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-bench}" && pwd)
floors=$(cd "${2:-$build}" && pwd)
raf=$build/bin/raf
for tool in "$raf" "$floors/bin/raf_paired" "$floors/bin/raf_bench_card" \
    "$floors/bin/raf_save_floor" "$floors/bin/raf_journal_floor" "$floors/bin/raf_hello_floor"; do
  [ -x "$tool" ] || { echo "paired_figures: $tool is missing" >&2; exit 1; }
done
rounds=${RAF_PAIRED_ROUNDS:-30}
import_rounds=${RAF_PAIRED_IMPORT_ROUNDS:-20}
# shellcheck source=bench/command_pairs.sh
. "$root/bench/command_pairs.sh"

card_folder raf-paired

# One row of raf_paired; PREPARE runs before every timed run.
paired_row() {
  local label=$1 target=$2 prepare=$3
  shift 3
  local n=$rounds
  [ -n "$prepare" ] && n=$import_rounds
  "$floors/bin/raf_paired" -n "$n" ${prepare:+-p "$prepare"} -l "$label" -t "$target" "$@"
}

echo "| command | floor ms | raf ms | median ratio | quartiles | target | |"
echo "|---|---:|---:|---:|---:|---:|---|"
command_pairs paired_row
