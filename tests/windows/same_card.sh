#!/usr/bin/env bash
# same_card.sh HOST_RAF WINE_RUN RAF_EXE WORK: runs one script of commands
# with the host's raf and with raf.exe under Wine, each in a folder of its
# own with the same file names, and holds the two runs equal: every exit
# code, every standard output and error (UTF-8 names included), the cards
# and the exported files byte for byte. File names and refused arguments
# are Chinese, and the imported file holds code page 936 names, so that the
# UTF-16 arguments of raf.exe and its UTF-8 output take part.
set -uo pipefail
host_raf=$1 wine_run=$2 raf_exe=$3 work=$4
rm -rf "$work"
mkdir -p "$work/linux" "$work/windows" "$work/home"
export HOME=$work/home XDG_STATE_HOME=$work/home/state LOCALAPPDATA=$work/home/local

script=$(cat <<'SCRIPT'
create C.RAF
job-new C.RAF 测量一
job-new C.RAF job1
job-new C.RAF job2
point C.RAF JOB1 P1 100.5 200.25 3
point C.RAF JOB2 P2 1 2
point C.RAF --known K1 10 20 30
code-add C.RAF tree lamp road
code-add C.RAF 树
import C.RAF JOB2 csv 坐标.csv
import C.RAF --known csv 坐标.csv
rec-del C.RAF JOB2 1
job-ren C.RAF JOB2 NEW
code-del C.RAF 2
export C.RAF JOB1 csv 输出.csv
export C.RAF #2 dxf out.dxf
export C.RAF NEW cass out.dat
jobs C.RAF
records C.RAF NEW
records C.RAF NEW --raw
known C.RAF
codes C.RAF
info C.RAF
check C.RAF
job-del C.RAF JOB1
create D.RAF --demo
jobs D.RAF
records D.RAF #1
known D.RAF
export D.RAF #1 sv300 演示.dat
check D.RAF
SCRIPT
)
for side in linux windows; do
  printf '\xb1\xb11,1.5,2.5,0\nQ2,3,4,5,\xca\xf7\n' > "$work/$side/坐标.csv"
done

failures=0
n=0
while IFS= read -r line; do
  n=$((n + 1))
  read -r -a args <<<"$line"
  (cd "$work/linux" && "$host_raf" "${args[@]}" >"out.$n" 2>"err.$n"; echo $? >"code.$n")
  (cd "$work/windows" && "$wine_run" "$raf_exe" "${args[@]}" >"out.$n" 2>"err.$n"; echo $? >"code.$n")
  for f in "code.$n" "out.$n" "err.$n"; do
    if ! cmp -s "$work/linux/$f" "$work/windows/$f"; then
      echo "differs after '$line': $f"
      diff <(od -c "$work/linux/$f") <(od -c "$work/windows/$f") | head -10
      failures=$((failures + 1))
    fi
  done
done <<<"$script"

for f in C.RAF D.RAF 输出.csv out.dxf out.dat 演示.dat; do
  if [ ! -f "$work/linux/$f" ]; then
    echo "the host raf made no $f"
    failures=$((failures + 1))
  elif ! cmp "$work/linux/$f" "$work/windows/$f"; then
    failures=$((failures + 1))
  fi
done
echo "$n commands, $failures differences"
[ "$failures" -eq 0 ]
