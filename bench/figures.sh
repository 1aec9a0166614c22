#!/usr/bin/env bash
# bench/figures.sh: every figure of docs/PERFORMANCE.md, as Markdown on
# standard output. Installs what is missing (tools/setup.sh), configures and
# builds build-bench (Release, -DRAF_BUILD_BENCH=ON), checks the benchmark
# cards (bench_card_test), then runs:
#
#   the machine              nproc, CPU model, memory, kernel, file system
#   raf_store_bench          listings, append, format, mount
#   raf_interchange_bench    export and import of 3072 points, each format
#   bench/cli_figures.sh     raf against the floor of reading the image
#   bench/paired_figures.sh  every raf command against its floor, by turns
#   bench/count_figures.sh   the same pairs' instructions, syscalls, faults
#                            (when valgrind and strace are installed)
#   raf_gui_figures          the windows of rafdesk on a full card
#
# Google Benchmark figures are medians of RAF_BENCH_REPETITIONS (default 5)
# repetitions. The cards live under $TMPDIR: its file system is part of the
# figures (the image is written and synced there).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
repetitions=${RAF_BENCH_REPETITIONS:-5}
jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

"$root/tools/setup.sh" >&2
cmake -S "$root" -B "$build" -DRAF_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=(raf raf_store_bench raf_interchange_bench raf_bench_card raf_save_floor bench_card_test
         raf_journal_floor raf_hello_floor raf_paired)
# The window figures exist when the GUI is part of the build.
if cmake --build "$build" --target help | grep -E '^(\.\.\. )?raf_gui_figures(:|$)' >/dev/null; then
  targets+=(rafdesk raf_gui_figures)
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}" >&2
(cd "$build" && ctest -R '^BenchCard\.' --output-on-failure >&2)

tmp=$(df -PT "${TMPDIR:-/tmp}" | awk 'NR == 2 { print $2 }')
echo "## Machine"
echo
echo "- processors (nproc): $(nproc)"
echo "- CPU: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1)"
echo "- memory: $(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)"
echo "- kernel: $(uname -sr); \$TMPDIR (${TMPDIR:-/tmp}) on $tmp"
echo "- compiler: $(c++ --version | head -n 1); Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?')"
echo "- load average when the run began: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# bench_table PROGRAM: the medians of a Google Benchmark program as a table.
bench_table() {
  local json
  json=$(mktemp)
  "$build/bin/$1" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_out="$json" --benchmark_out_format=json >/dev/null 2>&1
  /usr/bin/python3 - "$json" <<'EOF'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
print("| benchmark | format | median time | median CPU |")
print("|---|---|---:|---:|")
for r in runs:
    if r.get("aggregate_name") != "median":
        continue
    name = r["run_name"].split("/")[0]
    if "manual_time" in r["run_name"]:
        name += " (timed part only)"
    unit = r["time_unit"]
    print(f"| {name} | {r.get('label', '')} | {r['real_time']:.3g} {unit} | {r['cpu_time']:.3g} {unit} |")
EOF
  rm -f "$json"
}

echo "## Store (raf_store_bench)"
echo
bench_table raf_store_bench
echo
echo "## Exchange (raf_interchange_bench)"
echo
bench_table raf_interchange_bench
echo
echo "## raf, whole process (bench/cli_figures.sh)"
echo
"$root/bench/cli_figures.sh" "$build"
echo
echo "## raf against its floors, by turns (bench/paired_figures.sh)"
echo
"$root/bench/paired_figures.sh" "$build"
if command -v valgrind >/dev/null && command -v strace >/dev/null; then
  echo
  echo "## raf against its floors, counts (bench/count_figures.sh)"
  echo
  "$root/bench/count_figures.sh" "$build"
fi
if [ -x "$build/bin/raf_gui_figures" ]; then
  echo
  echo "## rafdesk windows (raf_gui_figures, QT_QPA_PLATFORM=$QT_QPA_PLATFORM)"
  echo
  "$build/bin/raf_gui_figures" --runs "${RAF_GUI_RUNS:-20}" 2>/dev/null
  # rafdesk itself on the full card, left running for 3 s after start-up.
  cards=$(mktemp -d)
  "$build/bin/raf_bench_card" "$cards"
  timeout -s INT 3 /usr/bin/time -o "$cards/time.txt" -f '%M' "$build/bin/rafdesk" "$cards/FULL.RAF" \
    >/dev/null 2>&1 || true
  echo
  echo "rafdesk FULL.RAF itself, 3 s after it started: max RSS" \
    "$(awk 'END { printf "%.1f MiB", $1 / 1024 }' "$cards/time.txt") (target 120 MiB)."
  rm -rf "$cards"
fi
