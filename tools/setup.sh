#!/usr/bin/env bash
# tools/setup.sh [run|test]: installs from Debian's packages whatever that
# set needs and this machine lacks, with apt-get as root or through sudo.
#   run    building rafdesk and raf (with the test programs the build makes)
#          and running them: the compiler, CMake, Qt, GoogleTest, xxHash, Eigen,
#          PROJ (the projections; its data, and SQLite's archive and program
#          for the static PROJ that tools/linux-proj.sh builds), the icon's
#          renderer, Qt's Chinese texts, Qt Linguist's lupdate and lrelease
#          (the English catalogue) and the CJK fonts.
#   test   (the default) the run set and everything the test command and
#          the benchmarks use besides: the readers the exported files are
#          checked with, PROJ's cs2cs, clang for the sanitizers and fuzzing, the Debian
#          package's tools and checkers, mingw-w64, Wine and a virtual display
#          for the Windows build.
set -euo pipefail

run_packages=(
  g++ cmake make pkg-config
  libgtest-dev libgmock-dev
  qt6-base-dev libgl-dev qt6-translations-l10n qt6-l10n-tools fonts-wqy-microhei fonts-noto-cjk
  libxxhash-dev
  libeigen3-dev
  libproj-dev proj-data libsqlite3-dev sqlite3
  librsvg2-bin
)
test_packages=(
  python3 python3-ezdxf gdal-bin proj-bin
  libbenchmark-dev hyperfine time valgrind strace
  clang libclang-rt-14-dev
  dpkg-dev lintian desktop-file-utils appstream man-db groff-base
  g++-mingw-w64-x86-64-posix icoutils wine64 xvfb xauth x11-utils x11-apps netpbm zip unzip
  ninja-build
)

set_name=${1:-test}
case "$set_name" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  --list-run) printf '%s\n' "${run_packages[@]}"; exit 0 ;;
  --list-test) printf '%s\n' "${run_packages[@]}" "${test_packages[@]}"; exit 0 ;;
  *) echo "usage: tools/setup.sh [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup ($set_name): installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup: these Debian packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
# sudo starts from a clean environment: the setting goes through env.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends "${missing[@]}"
