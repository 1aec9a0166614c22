#!/usr/bin/env bash
# The test command: installs what is missing (tools/setup.sh test), builds
# PROJ's static archive once (tools/linux-proj.sh), builds, and runs every
# test, then makes and checks the Debian package (tools/deb.sh), then the
# Windows build's tests under Wine (RAF_WINDOWS=0 leaves them out), then the
# same suite under AddressSanitizer and UBSan,
# then each fuzz target briefly. RAF_QUICK=1 runs the plain suite only.
# On a machine of 8 cores or more it builds Qt for Windows into the user's
# cache first (tools/windows-qt.sh, once), so that rafdesk.exe's window
# tests and the Windows bundle run too.
# A failed stage does not stop the others; the end of the output lists every
# stage as passed, failed or skipped, with the reason and its time, and
# under each stage the tests it skipped, with theirs; the command exits
# non-zero when one failed. Any locale, or none, will do: the tests pin what
# they need (the Wine runs a UTF-8 locale).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. tools/stages.sh
jobs=${RAF_JOBS:-$(nproc 2>/dev/null || echo 2)}
export QT_QPA_PLATFORM=offscreen
quick=${RAF_QUICK:-0}

# ctest_in DIR [ARGS...]: the tests of the build in DIR; the report lists
# those skipped.
ctest_in() {
  local dir=$1; shift
  cd "$dir"
  local status=0
  ctest --output-on-failure -j "$jobs" "$@" || status=$?
  ctest_skips Testing/Temporary/LastTest.log
  return "$status"
}
asan_tests() {
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
  ctest_in build-asan
}

stage setup tools/setup.sh test
# PROJ's static archive, once into the user's cache (tools/linux-proj.sh),
# for raf linked whole; when it cannot be built the stage fails and the
# builds go on with Debian's libproj (the configure step says so).
stage linux-proj tools/linux-proj.sh
export RAF_LINUX_PROJ=cached
stage build tools/build.sh build
if passed build; then
  stage tests ctest_in build
else
  skip tests "the build failed"
fi

# The Debian package, with the checks whose tools are present.
if [ "$quick" = 1 ]; then
  skip deb "RAF_QUICK=1"
elif ! command -v cpack >/dev/null 2>&1 || ! command -v dpkg-deb >/dev/null 2>&1; then
  skip deb "cpack or dpkg-deb is not installed"
elif ! passed build; then
  skip deb "the build failed"
else
  stage deb tools/deb.sh build
fi

# Windows: the same sources cross-built with mingw-w64, the core and CLI
# suites run under Wine; with Qt for Windows (built into the user's cache on
# 8 cores or more), also rafdesk.exe, its window tests on a virtual display
# and the bundle from a clean prefix.
#
# ctest lists a Windows test program's tests when it starts, under Wine;
# BUILD/wine-run lists again once when a listing fails, with Wine's
# messages, and names the retry in BUILD/wine-listing-retries. A listing
# that fails twice stops ctest before any test ran: no test has failed, so
# nothing is run again, and the stage fails.
#
# On two busy cores Wine now and then fails to start a program at all (no
# output, about 10 ms, or "wine client error: recvmsg: Connection reset by
# peer"), which says nothing of the test; one failure of the window tests
# under Wine, not seen again in many runs, could not be traced. A failed
# test runs once more with Wine's error messages on (WINEDEBUG=-all,err+all,
# which the whole suite passes with), so that a start that fails again says
# why; the report says so, and one that fails again fails the stage.
#
# windows_ctest NAME [xvfb] CTEST-ARGS...: ctest in build-windows, on a
# virtual display with xvfb; .NAME-rerun marks a second run.
windows_ctest() {
  local name=$1; shift
  local display=()
  if [ "${1:-}" = xvfb ]; then
    display=(xvfb-run -a -s "-screen 0 1280x1024x24")
    shift
  fi
  cd build-windows
  rm -f ".$name-rerun" Testing/Temporary/LastTestsFailed*.log
  local status=0
  "${display[@]}" ctest --output-on-failure -j "$jobs" "$@" || status=$?
  ctest_skips Testing/Temporary/LastTest.log
  [ "$status" = 0 ] && return 0
  if ! ls Testing/Temporary/LastTestsFailed*.log >/dev/null 2>&1; then
    echo "Windows tests: ctest ran no test (a test program's tests could not be listed: Wine's reason is above)"
    return 1
  fi
  echo "Windows tests: a test failed under Wine; running the failed ones once more, with WINEDEBUG=-all,err+all"
  touch ".$name-rerun"
  status=0
  RAF_WINEDEBUG=-all,err+all "${display[@]}" ctest --output-on-failure --rerun-failed || status=$?
  ctest_skips Testing/Temporary/LastTest.log
  return "$status"
}
windows_core_tests() { windows_ctest core -LE gui; }
windows_gui_tests() { windows_ctest gui xvfb -L gui; }
# The bundle's Wine prefix (about 700 MB) is kept only when the test fails.
windows_bundle() {
  local zip
  zip=$(tools/package-windows.sh build-windows)
  tests/windows/bundle_test.sh "$zip" build-windows/bundle-test
  rm -rf build-windows/bundle-test
}
# windows_notes STAGE NAME: what happened under Wine besides the results.
windows_notes() {
  local text=
  if [ -f "build-windows/.$2-rerun" ]; then
    text="a test failed once under Wine and ran again"
  fi
  local retried
  retried=$(grep -s ': listed again$' build-windows/wine-listing-retries |
    awk '{print $3}' | xargs -r -n1 basename | sort -u | xargs)
  if [ "$2" = core ] && [ -n "$retried" ]; then
    text="${text:+$text; }a listing of tests failed once under Wine and ran again: $retried"
  fi
  [ -z "$text" ] || note "$1" "$text"
}
cores=$(nproc 2>/dev/null || echo 1)
windows=(windows-qt windows-build windows-tests windows-gui windows-bundle)
if [ "$quick" = 1 ]; then
  for s in "${windows[@]}"; do skip "$s" "RAF_QUICK=1"; done
elif [ "${RAF_WINDOWS:-1}" = 0 ]; then
  for s in "${windows[@]}"; do skip "$s" "RAF_WINDOWS=0"; done
else
  # Qt for Windows: from the cache, or built into it here on 8 cores or
  # more (25 CPU-minutes: about 5 minutes with 6 jobs on a busy machine); on
  # fewer it would take 15 to 20 minutes, and the window tests and the
  # bundle are left out.
  no_qt=
  if qt=$(tools/windows-qt.sh --cached 2>/dev/null); then
    stage windows-qt true
    note windows-qt "from the cache: $qt"
  elif [ "$cores" -ge 8 ]; then
    stage windows-qt tools/windows-qt.sh
    passed windows-qt || no_qt="Qt for Windows did not build (stage windows-qt)"
  else
    no_qt="this machine has $cores cores, fewer than 8: the test command builds Qt for Windows only on 8 or more (15 to 20 minutes on 2); tools/windows-qt.sh builds it once into ~/.cache/rafdesk"
    skip windows-qt "$no_qt"
  fi
  # From here on the test programs' output and any retry belong to this run.
  rm -f build-windows/wine-listing-retries
  stage windows-build tools/build-windows.sh build-windows
  if ! passed windows-build; then
    for s in "${windows[@]:2}"; do skip "$s" "the Windows build failed"; done
  else
    stage windows-tests windows_core_tests
    windows_notes windows-tests core
    if [ -n "$no_qt" ]; then
      skip windows-gui "$no_qt"
      skip windows-bundle "$no_qt"
    else
      stage windows-gui windows_gui_tests
      windows_notes windows-gui gui
      stage windows-bundle windows_bundle
    fi
  fi
fi

if [ "$quick" = 1 ]; then
  skip asan-build "RAF_QUICK=1"
  skip asan-tests "RAF_QUICK=1"
  skip fuzz "RAF_QUICK=1"
else
  stage asan-build tools/build.sh build-asan -DRAF_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  if passed asan-build; then
    stage asan-tests asan_tests
  else
    skip asan-tests "the sanitizer build failed"
  fi
  if [ -x fuzz/run.sh ]; then
    stage fuzz fuzz/run.sh --seconds "${RAF_FUZZ_SECONDS:-20}"
  else
    skip fuzz "fuzz/run.sh is not in this tree"
  fi
fi

report
