#!/bin/sh
# static_raf_test.sh RAF STATIC [PROJ]: raf run with an empty environment and
# no locale files (LOCPATH names nothing, LC_ALL a locale that is not there):
# its help, and a name written in code page 936 and read back, undone
# through the journal. STATIC=1: raf must also be linked whole, with no
# dynamic loader (ldd says so). PROJ=1: raf projects, and with nothing in
# its environment but the state folder, and again with PROJ_DATA alone
# naming a folder that holds proj.db, a list of latitudes and longitudes
# becomes the N and E that PROJ's cs2cs gives; PROJ_DATA naming a folder
# without proj.db is refused in one line.
raf=$1
static=$2
proj=${3:-0}
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }
bare() { env -i LOCPATH="$work/no-locales" LC_ALL=zh_CN.GB18030 XDG_STATE_HOME="$work/state" "$raf" "$@"; }

if [ "$static" = 1 ]; then
  linked=$(ldd "$raf" 2>&1)
  case $linked in
    *"statically linked"*|*"not a dynamic executable"*) ;;
    *) fail "raf is not linked statically: $linked" ;;
  esac
fi

help=$(bare --help) || fail "raf --help failed with an empty environment"
case $help in "usage: raf "*) ;; *) fail "raf --help printed: $help" ;; esac

card=$work/CARD.RAF
bare create --demo "$card" || fail "raf create --demo failed"
# A point name read from a UTF-8 file, stored as code page 936 and shown
# decoded again: the core's table, no converter of the C library.
printf '测量,100.0,200.0,3.0\n' > "$work/points.csv"
bare import "$card" TOPO-A csv "$work/points.csv" --encoding utf-8 >/dev/null ||
  fail "raf import failed"
bare records "$card" TOPO-A | grep -q '^PT: *测量,' || fail "raf records does not show the point 测量"
od -An -tx1 -v "$card" | tr -d ' \n' | grep -q 'b2e2c1bf' ||
  fail "the image does not hold 测量 in code page 936 (B2 E2 C1 BF)"
bare undo "$card" >/dev/null || fail "raf undo failed"
if bare records "$card" TOPO-A | grep -q '测量'; then fail "raf undo left the point 测量"; fi

[ "$proj" = 1 ] || exit 0
# Three points in and beside the 3-degree zone of 114°E, one of them in
# degrees, minutes and seconds.
printf 'Name,Lat,Lon,H\r\nG1,30.5,114.3,20.5\r\nG2,22:15:00,112:45:00,3\r\nG3,40.1,115.9,50\r\n' \
  > "$work/lonlat.csv"
printf '30.5 114.3\n22.25 112.75\n40.1 115.9\n' > "$work/latlon.txt"
if command -v cs2cs >/dev/null 2>&1; then
  expected=$(cs2cs -f %.3f EPSG:4490 EPSG:4547 < "$work/latlon.txt" | awk '{print $1 "," $2}')
else
  # What cs2cs (Debian's proj-bin) gives for these points.
  expected='3375580.000,528799.742
2462015.762,371142.436
4442363.269,662016.521'
fi
# projected NAME [VAR=VALUE]: the points imported into job NAME of a fresh
# card, with the environment given, and exported as N,E.
projected() {
  job=$1; shift
  bare job-new "$card" "$job" >/dev/null || fail "raf job-new $job failed"
  env -i LOCPATH="$work/no-locales" XDG_STATE_HOME="$work/state" "$@" \
    "$raf" import "$card" "$job" auto "$work/lonlat.csv" --from EPSG:4490 --to cgcs2000:gk3:114 \
    > "$work/count" 2> "$work/said" || fail "raf import --from EPSG:4490 failed: $(cat "$work/said")"
  bare export "$card" "$job" csv - | tr -d '"\r' | awk -F, '{print $2 "," $3}'
}
got=$(projected P1)
[ "$got" = "$expected" ] || fail "projected with an empty environment: $got; cs2cs: $expected"
mkdir "$work/proj-data" "$work/no-proj-data"
ln -s /usr/share/proj/proj.db "$work/proj-data/proj.db"
got=$(projected P2 PROJ_DATA="$work/proj-data")
[ "$got" = "$expected" ] || fail "projected with PROJ_DATA: $got; cs2cs: $expected"
if env -i PROJ_DATA="$work/no-proj-data" XDG_STATE_HOME="$work/state" "$raf" import "$card" P2 auto \
     "$work/lonlat.csv" --from EPSG:4490 --to cgcs2000:gk3:114 > /dev/null 2> "$work/said"; then
  fail "raf projected with PROJ_DATA naming a folder without proj.db"
fi
[ "$(wc -l < "$work/said")" = 1 ] && grep -q "proj.db is not found" "$work/said" ||
  fail "a missing proj.db was said as: $(cat "$work/said")"
exit 0
