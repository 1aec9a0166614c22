#!/usr/bin/env bash
# tools/linux-proj.sh [--cached]: builds PROJ as a static library of
# position-independent code, so that raf can be linked whole (static-pie)
# with it inside, from the Debian source package of the PROJ this machine's
# proj-data comes from (proj.db is read from /usr/share/proj, and a library
# reads only a database of its own version). No network (curl), no grids
# (TIFF), no programs. SQLite is Debian's own archive (libsqlite3-dev's
# libsqlite3.a), which links into a static-pie as it stands.
#
# Installs under ~/.cache/rafdesk/proj-VERSION-linux-static-N and prints
# that folder on the last line; a second run finds it and does nothing; with
# --cached it only prints the folder, and fails when it is not built. The
# source comes through apt (tools/windows-source-cache.sh), or from the
# Windows build's work folder when that already holds the same tarball.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
recipe=4   # bump when the options below change, so an old cache is not reused
jobs=${RAF_JOBS:-$(nproc 2>/dev/null || echo 2)}

proj_version=$(dpkg-query -W -f='${source:Version}' proj-data 2>/dev/null) || {
  echo "linux-proj: proj-data is not installed (run tools/setup.sh)" >&2; exit 1; }
proj_upstream=${proj_version%-*}
sqlite_archive=${RAF_SQLITE_ARCHIVE:-/usr/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)/libsqlite3.a}
[ -f "$sqlite_archive" ] || {
  echo "linux-proj: $sqlite_archive is missing (libsqlite3-dev)" >&2; exit 1; }
cache=${RAF_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rafdesk}
prefix=$cache/proj-$proj_upstream-linux-static-$recipe
. "$root/tools/windows-source-cache.sh"
work=$cache/work-proj-$proj_upstream-linux
windows_cache_begin "$prefix" "$work" "${1:-}"

proj_tarball=$work/proj_$proj_upstream.orig.tar.gz
windows_tarball=$cache/work-proj-$proj_upstream/proj_$proj_upstream.orig.tar.gz
if [ ! -f "$proj_tarball" ] && [ -f "$windows_tarball" ]; then
  cp "$windows_tarball" "$proj_tarball"
fi
if [ ! -f "$proj_tarball" ]; then
  windows_apt_source "$work" linux-proj "proj=$proj_version"
  [ -f "$proj_tarball" ] || { echo "linux-proj: apt did not fetch $proj_tarball" >&2; exit 1; }
fi

proj_src=$work/proj-$proj_upstream
build=$work/build
rm -rf "$proj_src" "$build"
tar -xzf "$proj_tarball" -C "$work"
# The folder the library looks in for proj.db when PROJ_DATA is not set:
# proj-data's, not this prefix (which would name the cache in raf). Only
# the compiled-in name changes: PROJ's data files still install under the
# prefix, never over proj-data's own.
sed -i 's|^add_definitions(-DPROJ_DATA="${PROJ_DATA_PATH}")$|add_definitions(-DPROJ_DATA="/usr/share/proj")|' \
  "$proj_src/src/lib_proj.cmake"
grep -qx 'add_definitions(-DPROJ_DATA="/usr/share/proj")' "$proj_src/src/lib_proj.cmake" || {
  echo "linux-proj: PROJ's src/lib_proj.cmake no longer names its data folder as this script expects" >&2
  exit 1; }
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
echo "linux-proj: configuring and building PROJ $proj_upstream into $prefix" >&2
cmake -S "$proj_src" -B "$build" "${generator[@]}" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-Os -DNDEBUG -ffunction-sections -fdata-sections" \
  -DCMAKE_C_FLAGS_RELEASE="-Os -DNDEBUG -ffunction-sections -fdata-sections" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_INSTALL_LIBDIR=lib \
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
  -DSQLITE3_INCLUDE_DIR=/usr/include -DSQLITE3_LIBRARY="$sqlite_archive" \
  -DBUILD_SHARED_LIBS=OFF -DENABLE_TIFF=OFF -DENABLE_CURL=OFF -DBUILD_APPS=OFF \
  -DBUILD_TESTING=OFF -DBUILD_PROJSYNC=OFF >&2
cmake --build "$build" --parallel "$jobs" >&2
# Nothing is installed outside the prefix.
if grep -rh --include=cmake_install.cmake 'file(INSTALL DESTINATION' "$build" |
     grep -v -e 'DESTINATION "${CMAKE_INSTALL_PREFIX}' -e "DESTINATION \"$prefix/" | grep -q .; then
  echo "linux-proj: PROJ's build would install files outside $prefix; nothing installed" >&2
  exit 1
fi
cmake --install "$build" >&2
# The library reads the database proj-data installs, not the one the build
# made: the copy would only take room.
rm -f "$prefix/share/proj/proj.db"
# PROJ's static constructors (its predefined CRSs, units and axes: half a
# million instructions, and as much again for their destructors at exit)
# are moved out of .init_array into a section of their own, which the
# program runs when it first asks PROJ for anything
# (geodesy/projection_proj.cc): a command that names no CRS pays nothing.
archive=$prefix/lib/libproj.a
objcopy --rename-section .init_array=raf_proj_init_array "$archive" "$archive.deferred"
mv "$archive.deferred" "$archive"
if readelf -SW "$archive" | grep -q ' \.init_array '; then
  echo "linux-proj: $archive still holds .init_array sections" >&2; exit 1
fi
touch "$prefix/.complete"
rm -rf "$build" "$proj_src"
echo "$prefix"
