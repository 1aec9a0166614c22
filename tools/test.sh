#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs every test,
# then makes and checks the Debian package (tools/deb.sh), then the Windows
# build's tests under Wine (RAF_WINDOWS=0 leaves them out), then the same
# suite under AddressSanitizer and UBSan, then each fuzz target briefly.
# Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tools/setup.sh
jobs=${RAF_JOBS:-$(nproc 2>/dev/null || echo 2)}
export QT_QPA_PLATFORM=offscreen

tools/build.sh build
(cd build && ctest --output-on-failure -j "$jobs")
# The Debian package, with the checks whose tools are present.
if command -v cpack >/dev/null 2>&1 && command -v dpkg-deb >/dev/null 2>&1; then
  tools/deb.sh build
fi

# Windows: the same sources cross-built with mingw-w64, the core and CLI
# suites run under Wine; with Qt for Windows in its cache, also rafdesk.exe,
# its window tests on a virtual display and the bundle from a clean prefix.
if [ "${RAF_WINDOWS:-1}" != 0 ]; then
  tools/build-windows.sh build-windows
  (cd build-windows && ctest --output-on-failure -j "$jobs" -LE gui)
  if tools/windows-qt.sh --cached >/dev/null; then
    # One failure of these under Wine, not seen again in many runs, could not
    # be traced: a failed test runs once more, and the test command says so.
    (cd build-windows &&
       if ! xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" -L gui; then
         echo "Windows window tests: a test failed under Wine; running the failed ones once more"
         xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --rerun-failed
       fi)
    tests/windows/bundle_test.sh "$(tools/package-windows.sh build-windows)" build-windows/bundle-test
  else
    echo "Windows: rafdesk.exe left out; tools/windows-qt.sh builds Qt for Windows once into ~/.cache/rafdesk (about 5 minutes on 8 cores, 15 to 20 on 2; 88 MB), then this runs its tests too"
  fi
fi

if [ "${RAF_QUICK:-0}" != 1 ]; then
  tools/build.sh build-asan -DRAF_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j "$jobs")
  if [ -x fuzz/run.sh ]; then
    fuzz/run.sh --seconds "${RAF_FUZZ_SECONDS:-20}"
  fi
fi
