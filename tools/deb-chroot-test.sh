#!/usr/bin/env bash
# tools/deb-chroot-test.sh [DEB]: installs the Debian package into a clean
# Debian bookworm (debootstrap, minimal variant) with `apt-get install
# ./rafdesk_*.deb`, then runs the installed raf there: `raf create --demo`,
# `raf check`, `raf info`, and checks that Qt's Chinese texts, the CJK fonts
# and the bash completion came with it. Needs root (or sudo) and a few
# minutes; the chroot is made in a temporary folder and removed afterwards
# (RAF_CHROOT_KEEP=1 keeps it).
#
# DEB defaults to the package tools/deb.sh makes in build/. The mirror is
# the one apt on this machine already uses for bookworm (its sources
# files), so nothing is fetched from anywhere else.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "deb-chroot-test: needs root or sudo" >&2; exit 1; }
  exec sudo --preserve-env=RAF_CHROOT_KEEP "$0" "$@"
fi
command -v debootstrap >/dev/null 2>&1 || tools/setup.sh
command -v debootstrap >/dev/null 2>&1 || apt-get install -y -q --no-install-recommends debootstrap

deb=${1:-}
if [ -z "$deb" ]; then
  deb=$(tools/deb.sh build | tail -n 1)
fi
[ -f "$deb" ] || { echo "deb-chroot-test: no package at $deb" >&2; exit 1; }

# The first Debian archive in apt's sources that serves bookworm's main
# component: deb822 files (*.sources) and one-line lists (*.list).
mirror() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         {
           types = uris = suites = comps = ""
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^Types:/) types = $i
             if ($i ~ /^URIs:/) uris = $i
             if ($i ~ /^Suites:/) suites = $i
             if ($i ~ /^Components:/) comps = $i
           }
           if (types ~ /[ \t]deb([ \t]|$)/ && suites ~ /[ \t]bookworm([ \t]|$)/ && comps ~ /[ \t]main([ \t]|$)/) {
             sub(/^URIs:[ \t]*/, "", uris); split(uris, u, /[ \t]+/); print u[1]; exit
           }
         }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -E 's/\[[^]]*\]//' "$f" |
      awk '$1 == "deb" && $3 == "bookworm" { for (i = 4; i <= NF; i++) if ($i == "main") { print $2; exit } }'
  done
}
archive=$(mirror | head -n 1)
[ -n "$archive" ] || { echo "deb-chroot-test: apt's sources name no bookworm archive" >&2; exit 1; }
echo "deb-chroot-test: bookworm from $archive"

target=$(mktemp -d "${TMPDIR:-/var/tmp}/raf-chroot.XXXXXX")
chmod 755 "$target"  # the root of a system: apt's own user must read it
cleanup() {
  umount "$target/proc" 2>/dev/null || true
  if [ "${RAF_CHROOT_KEEP:-0}" = 1 ]; then
    echo "deb-chroot-test: chroot kept in $target"
  else
    rm -rf --one-file-system "$target"
  fi
}
trap cleanup EXIT

keyring=()
[ -f /usr/share/keyrings/debian-archive-keyring.gpg ] &&
  keyring=(--keyring=/usr/share/keyrings/debian-archive-keyring.gpg)
debootstrap --variant=minbase "${keyring[@]}" bookworm "$target" "$archive" >"$target.debootstrap.log" 2>&1 ||
  { tail -n 20 "$target.debootstrap.log" >&2; exit 1; }
rm -f "$target.debootstrap.log"
mount -t proc proc "$target/proc"
cp "$deb" "$target/tmp/"
name=$(basename "$deb")

chroot "$target" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive /bin/bash -euo pipefail -c '
  cd /tmp
  apt-get update -q >/dev/null
  apt-get install -y -q "./$1" >/tmp/install.log 2>&1 || { tail -n 30 /tmp/install.log; exit 1; }
  echo "installed: $(dpkg-query -W -f="\${Package} \${Version}" rafdesk)"
  command -v raf rafdesk
  raf create /tmp/demo.RAF --demo
  raf check /tmp/demo.RAF
  raf info /tmp/demo.RAF
  raf known /tmp/demo.RAF | tail -n 1
  test -f /usr/share/qt6/translations/qtbase_zh_CN.qm
  echo "Qt Chinese texts: /usr/share/qt6/translations/qtbase_zh_CN.qm"
  fc-list | grep -q "Noto Sans Mono CJK SC" || { echo "the list font is missing"; exit 1; }
  echo "font: Noto Sans Mono CJK SC"
  bash -c "source /usr/share/bash-completion/completions/raf && complete -p raf"
  zcat /usr/share/man/man1/raf.1.gz | grep -q "^\.SH" || { echo "no manual page for raf"; exit 1; }
  echo "man page: raf(1)"
  ldd /usr/bin/rafdesk | grep -q "not found" && { echo "rafdesk lacks a library"; exit 1; }
  echo "rafdesk: every library found"
  # The window on the card, without a display: still running after five
  # seconds means it started and waits for the user.
  status=0
  QT_QPA_PLATFORM=offscreen timeout 5 rafdesk /tmp/demo.RAF >/tmp/rafdesk.log 2>&1 || status=$?
  [ "$status" = 124 ] || { echo "rafdesk ended with $status:"; cat /tmp/rafdesk.log; exit 1; }
  grep -q "qtbase_zh_CN.qm not found" /tmp/rafdesk.log && { echo "rafdesk found no Qt Chinese texts"; exit 1; }
  echo "rafdesk: started on the card"
' chroot-test "$name"
echo "deb-chroot-test: passed"
