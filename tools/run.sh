#!/usr/bin/env bash
# The run command: installs what is missing, builds, creates a demo card and
# opens it in rafdesk. Without a display it says so and prints the card's
# summary instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tools/setup.sh
tools/build.sh build
card=build/demo/DEMO.RAF
mkdir -p build/demo
[ -f "$card" ] || build/bin/raf create "$card" --demo
if [ -x build/bin/rafdesk ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec build/bin/rafdesk "$card"
fi
if [ -x build/bin/rafdesk ]; then
  echo "no display: showing the card's summary instead of the window"
fi
build/bin/raf info "$card"
build/bin/raf jobs "$card"
build/bin/raf records "$card" '#1'
