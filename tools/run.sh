#!/usr/bin/env bash
# The run command: installs what building and running rafdesk and raf need
# and this machine lacks (tools/setup.sh run; the test command installs the
# rest), builds, creates a demo card and opens it in rafdesk. Without a
# display it says so and prints the card's summary instead. Any locale, or
# none, will do. The end of the output lists every stage as passed, failed
# or skipped, with the reason; the command exits non-zero when one failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. tools/stages.sh
card=build/demo/DEMO.RAF

demo_card() {
  mkdir -p build/demo
  if [ -f "$card" ]; then
    echo "$card is there from an earlier run"
  else
    build/bin/raf create "$card" --demo
  fi
}
summary() {
  build/bin/raf info "$card"
  build/bin/raf jobs "$card"
  build/bin/raf records "$card" '#1'
}

stage setup tools/setup.sh run
stage build tools/build.sh build
if passed build; then
  stage demo-card demo_card
else
  skip demo-card "the build failed"
fi
if ! passed demo-card; then
  skip rafdesk "there is no demo card"
elif [ ! -x build/bin/rafdesk ]; then
  skip rafdesk "the build has no rafdesk (RAF_BUILD_GUI=OFF)"
  stage summary summary
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  skip rafdesk "no display (DISPLAY and WAYLAND_DISPLAY are unset); the card's summary instead"
  stage summary summary
else
  stage rafdesk build/bin/rafdesk "$card"
fi
report
