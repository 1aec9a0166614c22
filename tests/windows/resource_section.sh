#!/usr/bin/env bash
# resource_section.sh OBJDUMP PROGRAM.exe...: each program has a resource
# section whose top level holds icons (type 3), an icon group (type 14) and
# version information (type 16), as objdump reads the file: what Explorer
# and the Properties dialog look for, checked without running the program.
set -uo pipefail
objdump=$1; shift
failed=0
for exe in "$@"; do
  dump=$("$objdump" -p "$exe") || { echo "$exe: objdump could not read it"; failed=1; continue; }
  if ! grep -q '^The \.rsrc Resource Directory section:' <<<"$dump"; then
    echo "$exe: no resource section"
    failed=1
    continue
  fi
  # The type table's entries are the lines at the first level of indent
  # ("018   Entry: ID: 0x00000e, ...").
  types=$(sed -n 's/^[0-9a-f]*   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p' <<<"$dump")
  for want in "3 icon" "e icon group" "10 version information"; do
    if ! grep -qx "${want%% *}" <<<"$types"; then
      echo "$exe: the resources hold no ${want#* } (type 0x${want%% *}); types: $(echo $types)"
      failed=1
    fi
  done
  [ "$failed" = 0 ] && echo "$exe: icon, icon group and version information present"
done
exit "$failed"
