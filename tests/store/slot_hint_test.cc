// AllocateSlot's hint (where its scans of the block table run) changes
// nothing but the time: on random sequences of appends (one at a time and
// in runs), deletes, new jobs, formats and mounts, a RecordArea with the
// hint leaves the same image and the same results as one that scans from
// block 0 every time: one mounted again before each call, since Mount
// forgets the hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/support/memory_area.h"
#include "tests/support/slot_access.h"

namespace raf {

namespace {

using testing::MemoryArea;
using testing::NamedRecord;

struct Pair {
  MemoryArea hinted, plain;
  // Both areas given the same call, the plain one mounted again first (its
  // scans then start at block 0); the results and the block tables must
  // agree after every call (the images are compared by SameImages).
  template <typename Call>
  void Both(const Call& call, const std::string& what) {
    ASSERT_EQ(kDone, plain.area.Mount()) << what;
    const auto a = call(hinted.area);
    const auto b = call(plain.area);
    ASSERT_EQ(a, b) << what;
    const auto same = [](const BlockEntry& x, const BlockEntry& y) {
      return x.owner == y.owner && x.used == y.used;
    };
    const auto& p = plain.area.BlockTable();
    const auto& h = hinted.area.BlockTable();
    ASSERT_TRUE(std::equal(p.begin(), p.end(), h.begin(), same)) << "block tables differ after " << what;
  }
  void SameImages(const std::string& what) {
    ASSERT_TRUE(hinted.state->bytes == plain.state->bytes) << "images differ after " << what;
  }
};

TEST(SlotHint, ReusesTheSlotADeleteFrees) {
  // Two blocks of job 0 and one of job 1; a record of job 0's first block
  // deleted: the next append of job 0 goes back into block 0, as the plain
  // scan puts it, not past the blocks the hint had passed.
  MemoryArea m;
  RecordArea& area = m.area;
  ASSERT_EQ(0, area.CreateJob("A"));
  ASSERT_EQ(1, area.CreateJob("B"));
  for (int i = 0; i < 2 * kSlotsPerBlock; ++i) ASSERT_EQ(kDone, area.AppendRecord(0, NamedRecord("A")));
  for (int i = 0; i < kSlotsPerBlock; ++i) ASSERT_EQ(kDone, area.AppendRecord(1, NamedRecord("B")));
  ASSERT_EQ(kDone, area.DeleteRecord(0, 5));
  ASSERT_EQ(kDone, area.AppendRecord(0, NamedRecord("A2")));
  EXPECT_EQ(std::optional<SlotPosition>(SlotPosition{0, 0, 5}), SlotAccess::LocateRecord(area, 0, 5));
  EXPECT_EQ(3, std::count_if(area.BlockTable().begin(), area.BlockTable().end(),
                             [](const BlockEntry& e) { return e.owner != kEndOfList; }));
}

TEST(SlotHint, RandomSequencesLeaveTheImageThePlainScanLeaves) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Pair pair;
    for (int j = 0; j < 6; ++j) {
      pair.Both([&](RecordArea& a) { return a.CreateJob("J" + std::to_string(j)); }, "CreateJob");
    }
    for (int step = 0; step < 2500; ++step) {
      const int op = pick(100);
      // Files: the jobs listed (positions) and the known-point file.
      const int jobs = pair.plain.area.JobCount();
      const std::optional<FileNo> picked = pick(jobs + 1) == jobs
                                               ? kKnownPointFile
                                               : pair.plain.area.JobAtPosition(pick(std::max(jobs, 1)));
      if (!picked) continue;
      const FileNo file = *picked;
      if (op < 30) {
        // A run through AppendRecords on the hinted area, one AppendRecord a
        // record on the plain one: the same results, and images (below).
        std::vector<JobRecord> run;
        for (int k = 1 + pick(120); k > 0; --k) {
          run.push_back(NamedRecord("R" + std::to_string(step), static_cast<uint8_t>(k)));
        }
        size_t stored = 0;
        const StoreResult got = pair.hinted.area.AppendRecords(file, run.data(), run.size(), stored);
        StoreResult plain = kDone;
        size_t plain_stored = 0;
        for (const JobRecord& r : run) {
          ASSERT_EQ(kDone, pair.plain.area.Mount());
          if ((plain = pair.plain.area.AppendRecord(file, r)) != kDone) break;
          ++plain_stored;
        }
        ASSERT_EQ(plain, got) << "AppendRecords";
        ASSERT_EQ(plain_stored, stored) << "AppendRecords";
        ASSERT_EQ(pair.plain.area.FreeSlotCount(), pair.hinted.area.FreeSlotCount());
      } else if (op < 70) {
        // A burst of appends: long enough to fill blocks and claim new ones.
        const int burst = 1 + pick(120);
        for (int k = 0; k < burst; ++k) {
          const JobRecord r = NamedRecord("P" + std::to_string(step), static_cast<uint8_t>(k));
          pair.Both([&](RecordArea& a) { return a.AppendRecord(file, r); }, "AppendRecord");
        }
      } else if (op < 88) {
        const int count = pair.plain.area.RecordCount(file);
        for (int k = 1 + pick(30); k > 0 && count > 0; --k) {
          const uint16_t n = static_cast<uint16_t>(pick(pair.plain.area.RecordCount(file) + 1));
          pair.Both([&](RecordArea& a) { return a.DeleteRecord(file, n); }, "DeleteRecord");
        }
      } else if (op < 93) {
        const uint8_t position = file == kKnownPointFile ? kKnownPointFile
                                                          : *pair.plain.area.PositionOfJob(file);
        pair.Both([&](RecordArea& a) { return a.DeleteJob(position); }, "DeleteJob");
      } else if (op < 97) {
        const std::string name = "N" + std::to_string(step);
        pair.Both([&](RecordArea& a) { return a.CreateJob(name); }, "CreateJob");
      } else if (op < 99) {
        pair.Both([](RecordArea& a) { return a.Mount(); }, "Mount");
      } else {
        pair.Both([](RecordArea& a) { return a.Format(); }, "Format");
      }
      if (::testing::Test::HasFatalFailure()) return;
      pair.SameImages("step " + std::to_string(step));
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace raf
