#!/usr/bin/env bash
# bench/cli_figures.sh [BUILD_DIR]: whole-process figures of `raf` on a full
# card, each timed by hyperfine in one run beside the floor, reading the
# 2228224-byte image once (`cat IMAGE > /dev/null`), and given as the ratio
# of the two means. Peak memory is the largest maximum resident set size
# /usr/bin/time reports for any of the commands.
#
#   raf info FULL.RAF                      target 1.5 x the floor
#   raf records FULL.RAF SURVEY            3072 records, target 1.5 x
#   raf export FULL.RAF POINTS F OUT       3072 points, each format, 1.5 x
#                                          the save floor: raf_save_floor reads
#                                          the image and saves a file of the
#                                          export's size (write, fsync, rename,
#                                          fsync the folder)
#   raf import WORK.RAF EMPTY F POINTS.F   3072 points, each readable format,
#                                          into an empty job, target 3 x
#   raf plot FULL.RAF POINTS OUT.svg       3072 points, with and without
#                                          --labels, target 1.5 x the save
#                                          floor of a file of the SVG's size
#   peak memory of raf                     target 8 MiB
#   raf import, journaled, 3072 points     against the floor of a journaled
#                                          store (bin/raf_journal_floor: read
#                                          the input and the image, write and
#                                          sync the old bytes of what changes,
#                                          write the changed bytes, one sync),
#                                          both after a fresh copy of the
#                                          card, target 1.5 x
#   raf import auto, a 3072-line tab list  the same floor reading that list,
#   with a count and a head line           target 1.5 x
#
# BUILD_DIR (default build-bench beside this folder) must hold bin/raf and
# bin/raf_bench_card. The cards and files live in a temporary folder under
# $TMPDIR, removed at the end. Before each import the card is copied afresh
# and synced, so the import's own sync carries only its own writes.
# Prints a Markdown table; exits 1 when a command fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-bench}" && pwd)
raf=$build/bin/raf
for tool in hyperfine /usr/bin/time /usr/bin/python3 "$raf" "$build/bin/raf_bench_card" \
    "$build/bin/raf_save_floor" "$build/bin/raf_journal_floor"; do
  command -v "$tool" >/dev/null || { echo "cli_figures: $tool is missing" >&2; exit 1; }
done
runs=${RAF_BENCH_RUNS:-100}
import_runs=${RAF_BENCH_IMPORT_RUNS:-30}

work=$(mktemp -d "${TMPDIR:-/tmp}/raf-cli-figures-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/bin/raf_bench_card" "$work"
floor="cat FULL.RAF"
# Every journal of these runs goes to the temporary folder.
export XDG_STATE_HOME=$work/state
mkdir -p "$XDG_STATE_HOME"

# figure NAME TARGET RUNS PREPARE COMMAND: one hyperfine run of the floor
# and the command; appends "name|target|floor|command|ratio" to rows.
rows=()
figure() {
  local name=$1 target=$2 count=$3 prepare=$4 cmd=$5 floor=${6:-$floor}
  local json=$work/$RANDOM.json
  local args=(-N --style none --warmup 3 --runs "$count" --export-json "$json")
  [ -n "$prepare" ] && args+=(--prepare "$prepare")
  hyperfine "${args[@]}" "$floor" "$cmd" >/dev/null 2>"$work/hyperfine.txt" || {
    echo "cli_figures: $cmd failed:" >&2; cat "$work/hyperfine.txt" >&2; exit 1; }
  rows+=("$name|$target|$(/usr/bin/python3 -c '
import json, sys
r = json.load(open(sys.argv[1]))["results"]
f, c = r[0]["mean"] * 1000, r[1]["mean"] * 1000
print(f"{f:.2f}|{c:.2f}|{c / f:.2f}")' "$json")")
}

# peak COMMAND...: the maximum resident set size in KiB.
peak_kib=0
peak() {
  local kib
  /usr/bin/time -f '%M' "$@" >/dev/null 2>"$work/time.txt" || {
    echo "cli_figures: $* failed:" >&2; cat "$work/time.txt" >&2; exit 1; }
  kib=$(tail -n 1 "$work/time.txt")
  [ "$kib" -gt "$peak_kib" ] && peak_kib=$kib
  return 0
}

formats=(bdt pts scs2002 sv300 cass csv dxf)
peak "$raf" info FULL.RAF
peak "$raf" records FULL.RAF SURVEY
figure "raf info" 1.5 "$runs" "" "$raf info FULL.RAF"
figure "raf records, 3072 records" 1.5 "$runs" "" "$raf records FULL.RAF SURVEY"
for f in "${formats[@]}"; do
  peak "$raf" export FULL.RAF POINTS "$f" "OUT.$f"
  size=$(stat -c %s "OUT.$f")
  figure "raf export $f, 3072 points" 1.5 "$runs" "" "$raf export FULL.RAF POINTS $f OUT.$f" \
    "$build/bin/raf_save_floor FULL.RAF $size FLOOR.$f"
done
for labels in "" "--labels"; do
  "$raf" plot FULL.RAF POINTS PLOT.svg $labels
  size=$(stat -c %s PLOT.svg)
  peak "$raf" plot FULL.RAF POINTS PLOT.svg $labels
  figure "raf plot${labels:+ $labels}, 3072 points ($size bytes; floor: save of that size)" 1.5 \
    "$runs" "" "$raf plot FULL.RAF POINTS PLOT.svg $labels" \
    "$build/bin/raf_save_floor FULL.RAF $size FLOOR.svg"
done
fresh="cp ROOMY.RAF WORK.RAF && sync WORK.RAF"
for f in "${formats[@]}"; do
  [ "$f" = dxf ] && continue
  bash -c "$fresh"
  peak "$raf" import WORK.RAF EMPTY "$f" "POINTS.$f"
  figure "raf import $f, 3072 points" 3 "$import_runs" "bash -c '$fresh'" \
    "$raf import WORK.RAF EMPTY $f POINTS.$f"
done

# The journaled import against its floor: the sectors an import changes
# are found once, from a real run.
bash -c "$fresh"
"$raf" import WORK.RAF EMPTY csv POINTS.csv >/dev/null
"$build/bin/raf_journal_floor" diff ROOMY.RAF WORK.RAF DIFF
mkdir -p "$XDG_STATE_HOME/floor"
floor="$build/bin/raf_journal_floor store WORK.RAF POINTS.csv DIFF $XDG_STATE_HOME/floor/entry"
figure "raf import csv, 3072 points, against a journaled store" 1.5 "$import_runs" \
  "bash -c '$fresh'" "$raf import WORK.RAF EMPTY csv POINTS.csv"
# The same for a 3072-line tab list with a count and a head line, read by
# auto: its floor reads that file.
floor="$build/bin/raf_journal_floor store WORK.RAF POINTS.tsv DIFF $XDG_STATE_HOME/floor/entry"
figure "raf import auto, 3072-line tab list with a head line, against a journaled store" 1.5 \
  "$import_runs" "bash -c '$fresh'" "$raf import WORK.RAF EMPTY auto POINTS.tsv"

echo "| figure | floor ms | raf ms | ratio | target | |"
echo "|---|---:|---:|---:|---:|---|"
for row in "${rows[@]}"; do
  IFS='|' read -r name target f c ratio <<<"$row"
  verdict=$(/usr/bin/python3 -c 'import sys; print("met" if float(sys.argv[1]) <= float(sys.argv[2]) else "missed")' "$ratio" "$target")
  echo "| $name | $f | $c | ${ratio}x | ${target}x | $verdict |"
done
peak_mib=$(/usr/bin/python3 -c "print(f'{$peak_kib / 1024:.1f}')")
verdict=$([ "$peak_kib" -le 8192 ] && echo met || echo missed)
echo "| peak memory of raf (max RSS) | | ${peak_mib} MiB | | 8 MiB | $verdict |"
