#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs every test,
# then makes and checks the Debian package (tools/deb.sh), then the same suite
# under AddressSanitizer and UBSan, then each fuzz target briefly. Exits
# non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

tools/build.sh build
(cd build && ctest --output-on-failure -j "$jobs")
# The Debian package, with the checks whose tools are present.
if command -v cpack >/dev/null 2>&1 && command -v dpkg-deb >/dev/null 2>&1; then
  tools/deb.sh build
fi

if [ "${RAF_QUICK:-0}" != 1 ]; then
  tools/build.sh build-asan -DRAF_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j "$jobs")
  if [ -x fuzz/run.sh ]; then
    fuzz/run.sh --seconds "${RAF_FUZZ_SECONDS:-20}"
  fi
fi
