#!/usr/bin/env bash
# The test command: installs what is missing (tools/setup.sh test), builds,
# and runs every test, then makes and checks the Debian package
# (tools/deb.sh), then the Windows build's tests under Wine (RAF_WINDOWS=0
# leaves them out), then the same suite under AddressSanitizer and UBSan,
# then each fuzz target briefly. RAF_QUICK=1 runs the plain suite only.
# A failed stage does not stop the others; the end of the output lists every
# stage as passed, failed or skipped, with the reason, and the command exits
# non-zero when one failed. Any locale, or none, will do: the tests pin what
# they need (the Wine runs a UTF-8 locale).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. tools/stages.sh
jobs=${RAF_JOBS:-$(nproc 2>/dev/null || echo 2)}
export QT_QPA_PLATFORM=offscreen
quick=${RAF_QUICK:-0}

# ctest_in DIR [ARGS...]: the tests of the build in DIR.
ctest_in() {
  local dir=$1; shift
  cd "$dir"
  ctest --output-on-failure -j "$jobs" "$@"
}
asan_tests() {
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
  ctest_in build-asan
}

stage setup tools/setup.sh test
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
# suites run under Wine; with Qt for Windows in its cache, also rafdesk.exe,
# its window tests on a virtual display and the bundle from a clean prefix.
# One failure of the window tests under Wine, not seen again in many runs,
# could not be traced: a failed one runs once more, and the report says so.
windows_gui_tests() {
  cd build-windows
  rm -f .gui-rerun
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" -L gui && return 0
  echo "Windows window tests: a test failed under Wine; running the failed ones once more"
  touch .gui-rerun
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --rerun-failed
}
# The core and command-line suites under Wine: on two busy cores Wine now and
# then fails to start a program at all (no output, about 10 ms, or "wine
# client error: recvmsg: Connection reset by peer"), which says nothing of
# the test. A failed test runs once more, and the report says so; one that
# fails again fails the stage.
windows_core_tests() {
  cd build-windows
  rm -f .core-rerun
  ctest --output-on-failure -j "$jobs" -LE gui && return 0
  echo "Windows tests: a test failed under Wine; running the failed ones once more"
  touch .core-rerun
  ctest --output-on-failure --rerun-failed
}
windows_bundle() {
  local zip
  zip=$(tools/package-windows.sh build-windows)
  tests/windows/bundle_test.sh "$zip" build-windows/bundle-test
}
no_qt="Qt for Windows is not in its cache (~/.cache/rafdesk); tools/windows-qt.sh builds it once (about 5 minutes on 8 cores, 15 to 20 on 2; 88 MB)"
windows=(windows-build windows-tests windows-gui windows-bundle)
if [ "$quick" = 1 ]; then
  for s in "${windows[@]}"; do skip "$s" "RAF_QUICK=1"; done
elif [ "${RAF_WINDOWS:-1}" = 0 ]; then
  for s in "${windows[@]}"; do skip "$s" "RAF_WINDOWS=0"; done
else
  stage windows-build tools/build-windows.sh build-windows
  if ! passed windows-build; then
    for s in "${windows[@]:1}"; do skip "$s" "the Windows build failed"; done
  else
    stage windows-tests windows_core_tests
    [ -f build-windows/.core-rerun ] && note windows-tests "a test failed once under Wine and ran again"
    if ! tools/windows-qt.sh --cached >/dev/null 2>&1; then
      skip windows-gui "$no_qt"
      skip windows-bundle "$no_qt"
    else
      stage windows-gui windows_gui_tests
      [ -f build-windows/.gui-rerun ] && note windows-gui "a test failed once under Wine and ran again"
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
