// The record areas and coordinate files the benchmarks work on, built in
// memory through the store's own operations, so every table agrees with the
// records (CheckArea finds nothing) and the layout is one the instrument
// could have written.
//
// Every card holds 128 jobs, 64 feature codes and 3072 known points. The
// records are appended in rounds of 16 to each file in turn, so the blocks
// of every file lie scattered over the card, as they do after weeks of
// field work, and a listing cannot simply read one run of sectors.
//
//   kFull        every one of the 51840 slots used: job POINTS (0) holds
//                3072 CRD, STN and PT records, job SURVEY (1) 3072 records
//                of all six kinds, jobs 2..127 the rest in whole blocks
//                (336 or 384 records each)
//   kNearlyFull  kFull less the last 48 records of job 127, whose block
//                1079 is the only free one: an append into any job of
//                2..126 scans the whole block table twice before it finds
//                room
//   kRoomy       as kFull, but job EMPTY (127) holds no records and exactly
//                3072 slots (64 blocks) are free: room for one import
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interchange/exchange_format.h"
#include "records/point_line.h"
#include "store/layout.h"
#include "store/record_area.h"
#include "tests/platform/temp_folder.h"

namespace rafbench {

inline constexpr raf::FileNo kPointsJob = 0;
inline constexpr raf::FileNo kSurveyJob = 1;
inline constexpr raf::FileNo kEmptyJob = 127;     // in kRoomy
inline constexpr raf::FileNo kAppendJob = 64;     // any job of 2..126 will do
inline constexpr int kFullFile = raf::kMaxRecordsPerFile;  // 3072

enum class CardKind { kFull, kNearlyFull, kRoomy };

// The image bytes (2228224). Built once per kind and kept.
const std::vector<uint8_t>& CardBytes(CardKind kind);

// The 3072 points of job POINTS, as the point output window lists them.
const std::vector<raf::PointLine>& CardPoints();

// The file text of those points in a format, as an export writes it; for
// the readable formats, also what the import benchmarks read back.
std::string CoordinateText(raf::ExchangeFormat format);

// The same points as a tab-separated list below a count line and a head
// line naming the columns E first ("Point\tEasting\tNorthing\tElevation\tCode"),
// as survey software exports them: what `auto` reads as a delimited list.
std::string DelimitedText();
// The same points' names and heights as a list of latitudes and longitudes
// in decimal degrees below a head line ("Name,Lat,Lon,H"), spread over the
// 3-degree zone of 114°E: what an import with --from CGCS2000 projects.
std::string LonLatText();
// The same points as a Leica GSI-16 file: word 11 the name (zeros before it),
// words 81, 82 and 83 E, N and H in millimetres.
std::string GsiText();

// The import of a coordinate file as `raf import` makes it (the file read
// by the shared import flow, its encoding recognised, each row checked
// once as it is read, the points stored) into file of area; the points
// stored, or -1 when the file does not read or a row is refused.
int ImportPoints(raf::RecordArea& area, raf::FileNo file, const std::string& path,
                 raf::ExchangeFormat format);

// Syncs the file and drops its pages from the system's cache (POSIX; a
// no-op elsewhere), so that it is read in as a card file opened afresh is.
void ForgetCachedPages(const std::string& path);

// A card written to a file in a fresh temporary folder ($TMPDIR), synced and
// dropped from the page cache, then opened as the front ends open it (the
// platform's device file: pread, pwrite, fsync), signature tested and
// mounted.
class CardOnDisk {
 public:
  explicit CardOnDisk(CardKind kind);
  raf::RecordArea& area() { return area_; }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return folder_.File(name); }
  // Opens the file again, tests the signature and mounts: what choosing a
  // record area does. false when any of it fails.
  bool Reopen();

 private:
  raftest::TempFolder folder_;
  std::string path_;
  raf::RecordArea area_;
};

}  // namespace rafbench
