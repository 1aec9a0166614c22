#!/usr/bin/env bash
# window_title_test.sh RAFDESK RAF WORK: rafdesk on a real X display of its
# own (Xvfb, Qt's xcb platform), as a desktop shows it: the main window's
# title is exactly its caption, with no application name appended; it
# carries the window icon in every size (drawn from the built-in PNGs); its
# class names the program. Exit 77 (skipped) when Xvfb, xwininfo or xprop
# is missing.
set -uo pipefail
rafdesk=$1 raf=$2 work=$3
for tool in Xvfb xwininfo xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work"
"$raf" create "$work/T.RAF" --demo || { echo "raf create failed"; exit 1; }

# A display of its own, numbered by the server itself, so that tests running
# beside this one never race for a display number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
pid=
trap 'kill $pid $xvfb 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(cat "$work/display")

QT_QPA_PLATFORM=xcb "$rafdesk" "$work/T.RAF" >"$work/rafdesk.log" 2>&1 &
pid=$!
line=
for _ in $(seq 200); do
  kill -0 "$pid" 2>/dev/null || { echo "rafdesk ended: $(cat "$work/rafdesk.log")"; exit 1; }
  # The main window: a top-level window of class rafdesk, at least 300 x 300
  # ("0x400007 "RAF Desk V1.2": ("rafdesk" "RAF Desk")  592x753+0+0  +0+0").
  line=$(xwininfo -root -tree | grep '("rafdesk" ' |
         sed -n 's/^ *\(0x[0-9a-f]*\) .*  \([0-9]*\)x\([0-9]*\)+.*/\1 \2 \3/p' |
         awk '$2 >= 300 && $3 >= 300 {print; exit}')
  [ -n "$line" ] && break
  sleep 0.1
done
[ -n "$line" ] || { echo "rafdesk showed no window in 20 seconds"; exit 1; }
id=${line%% *}
# Qt sets the title a moment after it maps the window.
sleep 0.5
failed=0
title=$(xprop -id "$id" -notype _NET_WM_NAME | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')
if [ "$title" = "RAF Desk V1.2" ]; then
  echo "title: \"$title\""
else
  echo "the title is \"$title\", not \"RAF Desk V1.2\""
  failed=1
fi
class=$(xprop -id "$id" -notype WM_CLASS)
case "$class" in
  *'"rafdesk"'*) echo "$class" ;;
  *) echo "the class does not name rafdesk: $class"; failed=1 ;;
esac
# xprop reads only the first 250 kB of a property unless told more.
sizes=$(xprop -id "$id" -len 100000000 -notype _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' |
        sed 's/Icon (\([0-9]*\) x .*/\1/' | sort -un | tr '\n' ' ')
if [ "$sizes" = "16 24 32 48 64 128 256 " ]; then
  echo "icon sizes: $sizes"
else
  echo "the window icon has the sizes \"$sizes\", not 16 to 256"
  failed=1
fi
exit "$failed"
