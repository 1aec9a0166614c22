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
#   report                  prints the report; returns 1 when a stage failed

stage_names=()
declare -A stage_status=() stage_note=()

stage() {
  local name=$1; shift
  stage_names+=("$name")
  echo
  echo "=== $name: $*"
  # Not in a || list: there bash would ignore the subshell's set -e.
  ( set -e; "$@" )
  local status=$?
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

note() { stage_note[$1]=$2; }

report() {
  local failed=0 name
  echo
  echo "=== stages of $(basename "$0"):"
  for name in "${stage_names[@]}"; do
    printf '  %-16s %s%s\n' "$name" "${stage_status[$name]}" \
      "${stage_note[$name]:+ (${stage_note[$name]})}"
    case "${stage_status[$name]}" in FAILED*) failed=1 ;; esac
  done
  if [ "$failed" = 1 ]; then
    echo "=== $(basename "$0"): a stage failed"
    return 1
  fi
  return 0
}
