#!/usr/bin/env bash
# tools/deb.sh [DIR]: builds DIR (build/ when not given), makes the Debian
# package there with `cpack -G DEB` and checks it with the tools this
# machine has: lintian (no errors), desktop-file-validate and
# appstreamcli validate on the files the package installs. Prints the
# package's path last; exits non-zero when a check fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dir=${1:-build}
tools/build.sh "$dir" >/dev/null
rm -f "$dir"/rafdesk_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/rafdesk_*.deb)

unpacked=$(mktemp -d "${TMPDIR:-/tmp}/raf-deb.XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
failed=0
check() {
  local what=$1; shift
  if command -v "$1" >/dev/null 2>&1; then
    if "$@"; then echo "deb: $what: passed"; else echo "deb: $what: FAILED" >&2; failed=1; fi
  else
    echo "deb: $what: skipped ($1 is not installed)"
  fi
}
# lintian warns that it runs as root; that is no finding about the package.
check "lintian" lintian --fail-on error "$deb"
check "desktop-file-validate" desktop-file-validate "$unpacked/usr/share/applications/rafdesk.desktop"
check "appstreamcli validate" appstreamcli validate --no-net \
  "$unpacked"/usr/share/metainfo/*.metainfo.xml
for f in usr/bin/raf usr/bin/rafdesk usr/share/man/man1/raf.1.gz \
         usr/share/bash-completion/completions/raf usr/share/mime/packages/rafdesk.xml \
         usr/share/icons/hicolor/scalable/apps/rafdesk.svg; do
  [ -e "$unpacked/$f" ] || { echo "deb: the package lacks /$f" >&2; failed=1; }
done
[ "$failed" = 0 ] || exit 1
echo "$deb"
