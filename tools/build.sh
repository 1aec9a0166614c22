#!/usr/bin/env bash
# tools/build.sh DIR [cmake options...]: configures and builds into DIR.
# On Linux it first builds PROJ's static archive once into the user's cache
# (tools/linux-proj.sh), which raf is linked whole with; where that cannot
# be done the build goes on with Debian's shared libproj, as the configure
# step then says. RAF_LINUX_PROJ=cached only looks for the archive (the
# test command builds it in a stage of its own); =0 does not look.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
jobs=${RAF_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ "$(uname -s)" = Linux ] && [ "${RAF_LINUX_PROJ:-1}" = 1 ]; then
  "$root/tools/linux-proj.sh" >/dev/null ||
    echo "build: PROJ's static archive could not be built (above); raf is linked with Debian's libproj" >&2
fi
cmake -S "$root" -B "$dir" "$@" >/dev/null
cmake --build "$dir" -j "$jobs"
