// The benchmark cards and files are what the benchmarks take them for, and
// an append into a nearly full card moves what an append into an empty one
// moves: a full pass over the block table in memory costs no transfer.
#include "bench/bench_card.h"

#include <gtest/gtest.h>

#include "interchange/coordinate_file.h"
#include "store/area_check.h"
#include "tests/support/memory_area.h"
#include "tests/support/read_coordinate_text.h"
#include "tests/support/slot_access.h"

namespace rafbench {
namespace {

using raf::testing::kFlush;
using raf::testing::kRead;
using raf::testing::kWrite;
using raf::testing::MemoryArea;
using raf::testing::Transfer;

struct CardCase {
  CardKind kind;
  int free_slots;
  int last_job_records;  // job 127
};
const CardCase kCards[] = {
    {CardKind::kFull, 0, 336},
    {CardKind::kNearlyFull, 48, 288},
    {CardKind::kRoomy, kFullFile, 0},
};

TEST(BenchCard, HoldsWhatTheBenchmarksCount) {
  for (const CardCase& c : kCards) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    MemoryArea m(CardBytes(c.kind));
    raf::RecordArea& area = m.area;
    EXPECT_TRUE(raf::CheckArea(area).problems.empty());
    EXPECT_EQ(raf::kImageSize, m.state->bytes.size());
    EXPECT_EQ(raf::kMaxJobs, area.JobCount());
    EXPECT_EQ(raf::kMaxCodes, area.CodeCount());
    EXPECT_EQ(kFullFile, area.RecordCount(raf::kKnownPointFile));
    EXPECT_EQ(kFullFile, area.RecordCount(kPointsJob));
    EXPECT_EQ(kFullFile, area.RecordCount(kSurveyJob));
    EXPECT_EQ(c.last_job_records, area.RecordCount(kEmptyJob));
    EXPECT_EQ(c.free_slots, area.FreeSlotCount());
    int records = 0;
    for (int job = 0; job < raf::kMaxJobs; ++job) records += area.RecordCount(job);
    records += area.RecordCount(raf::kKnownPointFile);
    EXPECT_EQ(raf::kTotalSlots - c.free_slots, records);
  }
}

TEST(BenchCard, FilesAreScatteredOverTheCard) {
  MemoryArea m(CardBytes(CardKind::kFull));
  // POINTS owns 64 blocks; rounds of 16 records leave other files' blocks
  // between them, so its blocks do not form one run.
  int first = -1, last = -1, owned = 0;
  for (int b = 0; b < raf::kBlocks; ++b) {
    if (m.area.BlockTable()[b].owner != kPointsJob + 1) continue;
    if (first < 0) first = b;
    last = b;
    ++owned;
  }
  EXPECT_EQ(64, owned);
  EXPECT_GT(last - first, 4 * owned);
}

TEST(BenchCard, AppendIntoANearlyFullCardMovesOnlyItsOwnBytes) {
  MemoryArea m(CardBytes(CardKind::kNearlyFull));
  const int block = raf::kBlocks - 1;
  for (int b = 0; b < raf::kBlocks; ++b) {
    ASSERT_EQ(b == block ? raf::kEndOfList : raf::kSlotsPerBlock,
              b == block ? m.area.BlockTable()[b].owner : m.area.BlockTable()[b].used) << b;
  }
  ASSERT_EQ(raf::kDone, m.area.AppendRecord(kAppendJob, raf::testing::NamedRecord("NEW")));
  const uint32_t count_at = raf::kJobDirectoryOffset + raf::kJobEntrySize * kAppendJob + 9;
  const uint32_t bitmap_at = raf::kSlotBitmapOffset + 8 * block;
  const std::vector<Transfer> expected = {
      {kRead, count_at, 2},
      {kRead, bitmap_at, 8},
      {kWrite, bitmap_at, 8},
      {kWrite, raf::kBlockTableOffset + 2u * block, 2},
      {kWrite, raf::SlotAccess::SlotAddress({static_cast<uint16_t>(block), 0, 0}).Position(), 42},
      {kWrite, count_at, 2},
      {kWrite, raf::kFreeSlotCountOffset, 2},
      {kFlush, 0, 0},
  };
  EXPECT_EQ(expected, m.state->log);
}

TEST(BenchCard, EveryReadableFileGivesBackThe3072Points) {
  const std::vector<raf::PointRow> points = raf::RowsFromLines(CardPoints());
  ASSERT_EQ(static_cast<size_t>(kFullFile), points.size());
  for (int f = 1; f <= raf::kFormatCount; ++f) {
    const auto format = static_cast<raf::ExchangeFormat>(f);
    if (!raf::IsReadable(format)) continue;
    SCOPED_TRACE(raf::FormatName(format));
    const raf::ReadResult read = raf::ReadCoordinateText(CoordinateText(format), format);
    ASSERT_EQ(raf::ReadStatus::kRead, read.status);
    const std::vector<raf::PointRow> rows = raf::RowsFromLines(read.lines);
    ASSERT_EQ(points.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(points[i].name, rows[i].name) << i;
      ASSERT_EQ(points[i].n, rows[i].n) << i;
      ASSERT_EQ(points[i].e, rows[i].e) << i;
      ASSERT_EQ(points[i].z, rows[i].z) << i;
    }
  }
}

}  // namespace
}  // namespace rafbench
