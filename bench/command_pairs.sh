# Sourced by bench/paired_figures.sh and bench/count_figures.sh: every `raf`
# command they measure, each beside its floor.
#
#   command_pairs FN
#
# calls, for every pair, with the current folder holding the cards of
# raf_bench_card and $raf and $floors set:
#
#   FN LABEL TARGET PREPARE COMMAND [ARG...] -- FLOOR [ARG...]
#
# RAF_PAIRS_MATCHING=TEXT keeps the pairs whose label holds TEXT
# ("import", say). PREPARE is a shell command to run, untimed, before every run of either
# program ("" for none): the imports start from a fresh copy of their card.
#
#   raf --help                      raf_hello_floor (a C++ hello linked as
#                                   raf is)                         1.5 x
#   raf info / records SURVEY /     raf_save_floor IMAGE BYTES -: read the
#   jobs / known, FULL.RAF          image, print as many bytes as the
#                                   command does                    1.25 x
#   raf export FULL.RAF POINTS F    raf_save_floor IMAGE BYTES OUT: read the
#                                   image, save a file of the export's size
#                                   durably (write, fsync, rename, fsync the
#                                   folder), each of the seven formats 1.25 x
#   raf import CARD EMPTY csv       raf_journal_floor store: read the input
#                                   and the image, save the old bytes of
#                                   what changes to a journal file (synced,
#                                   folder synced), write the new bytes, one
#                                   sync; into an empty card and into a card
#                                   with 40000 used slots           1.25 x
#   raf import CARD EMPTY auto      the same floor reading POINTS.tsv, a
#   POINTS.tsv                      tab list with a count and a head
#                                   line                            1.5 x
#   raf import CARD EMPTY auto      the same floor reading POINTS.gsi, the
#   POINTS.gsi                      points as a Leica GSI-16 file   1.5 x
#   raf import CARD EMPTY auto      the same floor reading LONLAT.csv, 3072
#   LONLAT.csv --from EPSG:4490     latitudes and longitudes projected
#   --to cgcs2000:gk3:114           into the zone of 114°E          2 x
#   raf import … --from cgcs2000    the same floor, the same list   2 x
#   --to cgcs2000:gk3:114           (short names of one datum)
#   raf import CARD EMPTY auto      the same file's import with its reading
#   POINTS.csv / .tsv / .gsi        named: csv; auto --columns
#                                   name,e,n,z,code; gsi         1.1 x
#   raf point / raf undo, EMPTY     the same command on a copy of the same
#   card, 5000 entries of other     card whose journal folder holds no
#   cards in the journal folder     other card's entries             1.05 x
# card_folder NAME: a temporary folder under $TMPDIR (removed when the
# script ends) with the cards of raf_bench_card and the state folder of the
# journals, made the current folder.
card_folder() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1-XXXXXX")
  trap 'rm -rf "$work"' EXIT
  cd "$work"
  "$floors/bin/raf_bench_card" "$work"
  export XDG_STATE_HOME=$work/state
  mkdir -p "$XDG_STATE_HOME/floor"
}

# pair FN LABEL ...: FN LABEL ... when LABEL holds $RAF_PAIRS_MATCHING
# (unset: every pair), so that one figure can be taken alone.
pair() {
  local fn=$1
  shift
  case "$1" in
    *"${RAF_PAIRS_MATCHING:-}"*) "$fn" "$@" ;;
  esac
}

command_pairs() {
  local fn=$1 listing size f card fresh
  pair "$fn" "raf --help" 1.5 "" "$raf" --help -- "$floors/bin/raf_hello_floor"
  for listing in "info FULL.RAF" "records FULL.RAF SURVEY" "jobs FULL.RAF" "known FULL.RAF"; do
    # shellcheck disable=SC2086
    size=$("$raf" $listing | wc -c)
    # shellcheck disable=SC2086
    pair "$fn" "raf $listing ($size bytes)" 1.25 "" "$raf" $listing -- \
      "$floors/bin/raf_save_floor" FULL.RAF "$size" -
  done
  for f in bdt pts scs2002 sv300 cass csv dxf; do
    "$raf" export FULL.RAF POINTS "$f" "OUT.$f" >/dev/null
    size=$(stat -c %s "OUT.$f")
    pair "$fn" "raf export $f" 1.25 "" "$raf" export FULL.RAF POINTS "$f" "OUT.$f" -- \
      "$floors/bin/raf_save_floor" FULL.RAF "$size" "FLOOR.$f"
  done
  for card in EMPTY USED40K; do
    fresh="cp $card.RAF WORK.RAF && sync WORK.RAF"
    sh -c "$fresh"
    "$raf" import WORK.RAF EMPTY csv POINTS.csv >/dev/null
    "$floors/bin/raf_journal_floor" diff "$card.RAF" WORK.RAF "DIFF.$card"
    pair "$fn" "raf import csv, 3072 points, $card.RAF" 1.25 "$fresh" \
      "$raf" import WORK.RAF EMPTY csv POINTS.csv -- \
      "$floors/bin/raf_journal_floor" store WORK.RAF POINTS.csv "DIFF.$card" \
      "$XDG_STATE_HOME/floor/entry"
  done
  # auto: a tab list with a count and a head line, and a GSI-16 file, each
  # recognised; the floor of each reads that file.
  fresh="cp EMPTY.RAF WORK.RAF && sync WORK.RAF"
  local list file
  for list in "tsv:3072-line tab list" "gsi:3072-point GSI-16 file"; do
    file=POINTS.${list%%:*}
    sh -c "$fresh"
    "$raf" import WORK.RAF EMPTY auto "$file" >/dev/null
    "$floors/bin/raf_journal_floor" diff EMPTY.RAF WORK.RAF "DIFF.$file"
    pair "$fn" "raf import auto, ${list#*:}, EMPTY.RAF" 1.5 "$fresh" \
      "$raf" import WORK.RAF EMPTY auto "$file" -- \
      "$floors/bin/raf_journal_floor" store WORK.RAF "$file" "DIFF.$file" \
      "$XDG_STATE_HOME/floor/entry"
  done
  # A list of 3072 latitudes and longitudes projected into a CGCS2000
  # 3-degree zone on its way in; the floor reads that list.
  sh -c "$fresh"
  "$raf" import WORK.RAF EMPTY auto LONLAT.csv --from EPSG:4490 --to cgcs2000:gk3:114 >/dev/null 2>&1
  "$floors/bin/raf_journal_floor" diff EMPTY.RAF WORK.RAF DIFF.LONLAT
  pair "$fn" "raf import auto --from EPSG:4490 --to cgcs2000:gk3:114, 3072 longitudes and latitudes, EMPTY.RAF" 2 \
    "$fresh" "$raf" import WORK.RAF EMPTY auto LONLAT.csv --from EPSG:4490 --to cgcs2000:gk3:114 -- \
    "$floors/bin/raf_journal_floor" store WORK.RAF LONLAT.csv DIFF.LONLAT "$XDG_STATE_HOME/floor/entry"
  # The same list with both CRSs given by their short names, one datum:
  # the projection made without PROJ's database.
  pair "$fn" "raf import auto --from cgcs2000 --to cgcs2000:gk3:114, 3072 longitudes and latitudes, EMPTY.RAF" 2 \
    "$fresh" "$raf" import WORK.RAF EMPTY auto LONLAT.csv --from cgcs2000 --to cgcs2000:gk3:114 -- \
    "$floors/bin/raf_journal_floor" store WORK.RAF LONLAT.csv DIFF.LONLAT "$XDG_STATE_HOME/floor/entry"
  # auto against the same file's import with its reading named: the CSV
  # export, the tab list with its columns given and the GSI-16 file.
  local named
  for named in "csv:csv:CSV export" "tsv:auto --columns name,e,n,z,code:tab list" \
               "gsi:gsi:GSI-16 file"; do
    file=POINTS.${named%%:*}
    local how=${named#*:}
    how=${how%%:*}
    # shellcheck disable=SC2086
    pair "$fn" "raf import auto against $how, 3072-point ${named##*:}, EMPTY.RAF" 1.1 \
      "$fresh" "$raf" import WORK.RAF EMPTY auto "$file" -- "$raf" import WORK.RAF EMPTY $how "$file"
  done
  journal_pairs "$fn"
}

# other_cards FOLDER CARDS PER: a journal folder holding CARDS other cards'
# journals of PER entries each, written by raf itself (so in the layout of
# the raf measured): each card a copy of EMPTY.RAF, given PER points, then
# removed. Made once; the entries stay as the program left them.
other_cards() {
  local state=$1 cards=$2 per=$3 c p
  [ -e "$state/.made" ] && return 0
  mkdir -p "$state"
  for ((c = 1; c <= cards; c++)); do
    cp EMPTY.RAF "OTHER$c.RAF"
    for ((p = 1; p <= per; p++)); do
      XDG_STATE_HOME=$state "$raf" point "OTHER$c.RAF" EMPTY "O$p" 1 2 3 >/dev/null
    done
    rm -f "OTHER$c.RAF"
  done
  : > "$state/.made"
}

# raf point and raf undo with 5000 entries of other cards in the journal
# folder (100 cards of 50) against the same command with none; each side
# on its own copy of EMPTY.RAF. The undo's prepare gives both cards a point
# to take back.
journal_pairs() {
  local fn=$1 alone crowded prepare
  # Both labels hold "journal with"; the 5000 entries are made only when
  # one of them is to be measured.
  case "raf point, raf undo, journal with 5000 entries of other cards" in
    *"${RAF_PAIRS_MATCHING:-}"*) ;;
    *) return 0 ;;
  esac
  other_cards "$work/crowded" 100 50
  mkdir -p "$work/alone"
  cp EMPTY.RAF ALONE.RAF && cp EMPTY.RAF CROWDED.RAF
  alone=(env "XDG_STATE_HOME=$work/alone" "$raf")
  crowded=(env "XDG_STATE_HOME=$work/crowded" "$raf")
  pair "$fn" "raf point, journal with 5000 entries of other cards" 1.05 "" \
    "${crowded[@]}" point CROWDED.RAF EMPTY P 1 2 3 -- "${alone[@]}" point ALONE.RAF EMPTY P 1 2 3
  prepare="${alone[*]} point ALONE.RAF EMPTY U 1 2 3 >/dev/null && ${crowded[*]} point CROWDED.RAF EMPTY U 1 2 3 >/dev/null"
  pair "$fn" "raf undo, journal with 5000 entries of other cards" 1.05 "$prepare" \
    "${crowded[@]}" undo CROWDED.RAF -- "${alone[@]}" undo ALONE.RAF
}
