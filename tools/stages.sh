# Sourced by tools/run.sh and tools/test.sh: each runs its work as stages
# and, at the end, says for every stage whether it passed, failed or was
# skipped, and why. A failed stage does not stop the ones after it that do
# not need it.
#
#   stage NAME COMMAND...   runs COMMAND (in a subshell with set -e); records
#                           "passed" or "FAILED (exit N)"
#   skip NAME REASON        records that NAME did not run, and why
#   passed NAME             true when NAME ran and passed
#   note NAME TEXT          adds TEXT to NAME's line of the report
#   timed NAME              true when NAME ran (passed or failed); its
#                           time in seconds is ${stage_seconds[NAME]}
#   ctest_skips LOG         inside a stage: records the tests that ctest's
#                           LOG (Testing/Temporary/LastTest.log) shows were
#                           skipped, for the machine (a mount namespace that
#                           cannot be made) or the platform (GoogleTest's
#                           GTEST_SKIP, Qt Test's QSKIP), with their reasons
#   report                  prints the report, each stage with its time and
#                           under it the tests it skipped; returns 1 when a
#                           stage failed

stage_names=()
declare -A stage_status=() stage_note=() stage_seconds=()
# One file a stage for the skipped tests its command finds.
stage_dir=$(mktemp -d "${TMPDIR:-/tmp}/raf-stages.XXXXXX")
trap 'rm -rf "$stage_dir"' EXIT

stage() {
  local name=$1; shift
  stage_names+=("$name")
  echo
  echo "=== $name: $*"
  local start=$SECONDS
  export RAF_STAGE_SKIPS=$stage_dir/$name.skips
  # Not in a || list: there bash would ignore the subshell's set -e.
  ( set -e; "$@" )
  local status=$?
  unset RAF_STAGE_SKIPS
  stage_seconds[$name]=$((SECONDS - start))
  if [ "$status" = 0 ]; then
    stage_status[$name]=passed
  else
    stage_status[$name]="FAILED (exit $status)"
    echo "=== $name: FAILED (exit $status)" >&2
  fi
  return 0
}

skip() {
  stage_names+=("$1")
  stage_status[$1]="skipped: $2"
  echo
  echo "=== $1: skipped: $2"
}

passed() { [ "${stage_status[$1]:-}" = passed ]; }

timed() { [ -n "${stage_seconds[$1]:-}" ]; }

note() { stage_note[$1]=$2; }

# A ctest log holds each test's output between "Output:" and "<end of
# output>", after its "N/M Test: NAME" line. GoogleTest writes a skip as
# "FILE:LINE: Skipped", the reason on the lines after it, then
# "[  SKIPPED ] ..."; Qt Test as "SKIP   : Class::function() REASON".
ctest_skips() {
  local log=$1
  [ -n "${RAF_STAGE_SKIPS:-}" ] && [ -f "$log" ] || return 0
  awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); next }
    /^<end of output>$/ { reading = 0; next }
    /: Skipped$/ { reading = 1; reason = ""; next }
    reading && /^\[  SKIPPED \]/ {
      print name ": " (reason == "" ? "(no reason given)" : reason); reading = 0; next }
    reading { reason = reason (reason == "" ? "" : " ") $0; next }
    /^SKIP   : / { line = $0; sub(/^SKIP   : +/, "", line); print name ": " line }
  ' "$log" >>"$RAF_STAGE_SKIPS"
}

# "1 h 02 min 03 s", "4 min 05 s", "6 s".
stage_time() {
  local s=$1
  if [ "$s" -ge 3600 ]; then
    printf '%d h %02d min %02d s' $((s / 3600)) $((s % 3600 / 60)) $((s % 60))
  elif [ "$s" -ge 60 ]; then
    printf '%d min %02d s' $((s / 60)) $((s % 60))
  else
    printf '%d s' "$s"
  fi
}

report() {
  local failed=0 name time skips count
  echo
  echo "=== stages of $(basename "$0"):"
  for name in "${stage_names[@]}"; do
    time=
    timed "$name" && time=$(stage_time "${stage_seconds[$name]}")
    printf '  %-16s %-10s %s%s\n' "$name" "$time" "${stage_status[$name]}" \
      "${stage_note[$name]:+ (${stage_note[$name]})}"
    case "${stage_status[$name]}" in FAILED*) failed=1 ;; esac
    skips=$stage_dir/$name.skips
    if [ -s "$skips" ]; then
      sort -u "$skips" -o "$skips"
      count=$(wc -l <"$skips")
      echo "      skipped ($count), with the test's reason:"
      sed 's/^/        /' "$skips"
    fi
  done
  echo "  total            $(stage_time "$SECONDS")"
  if [ "$failed" = 1 ]; then
    echo "=== $(basename "$0"): a stage failed"
    return 1
  fi
  return 0
}
