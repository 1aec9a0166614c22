// AppendRecords stores a run of records with the transfers of AppendRecord
// called for each in turn: the same writes (place, length, bytes) in the
// same order, the same result for the record where it stops and the same
// image; over the write-back layer, the same pending runs and the same
// bytes before them (what an action's journal entry is made of).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/byte_order.h"
#include "store/write_back_area_file.h"
#include "tests/support/memory_area.h"

namespace raf {

namespace {

using testing::FaultAreaFile;
using testing::FaultState;
using testing::MemoryArea;
using testing::NamedRecord;
using testing::TempImage;
using testing::kWrite;

std::vector<JobRecord> Records(int count, const std::string& prefix = "R") {
  std::vector<JobRecord> records;
  for (int i = 0; i < count; ++i) {
    records.push_back(NamedRecord(prefix + std::to_string(i), static_cast<uint8_t>(i)));
  }
  return records;
}

// The formatted image after setup, which works on a mounted area.
std::vector<uint8_t> ImageAfter(const std::function<void(RecordArea&)>& setup) {
  MemoryArea m;
  setup(m.area);
  return m.state->bytes;
}

void CreateJobs(RecordArea& area, int count) {
  for (int j = 0; j < count; ++j) ASSERT_EQ(j, area.CreateJob("J" + std::to_string(j)));
}

// Every write of the log with the bytes it put there.
struct Written {
  uint64_t position;
  std::vector<uint8_t> bytes;
  friend bool operator==(const Written&, const Written&) = default;
};

// A FaultAreaFile that also keeps the bytes of every write.
class RecordingFile final : public AreaFile {
 public:
  RecordingFile(std::shared_ptr<FaultState> state, std::vector<Written>* written)
      : inner_(state), written_(written) {}
  bool ReadAt(uint64_t pos, uint8_t* buf, size_t n) override { return inner_.ReadAt(pos, buf, n); }
  bool WriteAt(uint64_t pos, const uint8_t* buf, size_t n) override {
    written_->push_back({pos, std::vector<uint8_t>(buf, buf + n)});
    return inner_.WriteAt(pos, buf, n);
  }
  bool Flush() override { return inner_.Flush(); }
  bool Sync() override { return inner_.Sync(); }
  uint64_t Size() const override { return inner_.Size(); }

 private:
  FaultAreaFile inner_;
  std::vector<Written>* written_;
};

struct Outcome {
  StoreResult result = kDone;
  size_t stored = 0;
  std::vector<Written> writes;
  std::vector<uint8_t> image;
  uint16_t free_slots = 0;
  bool transfer_failed = false;
};

// The run stored through AppendRecords, or one AppendRecord a record up to
// the first that does not give kDone; fail_write as FaultState has it.
Outcome Store(const std::vector<uint8_t>& image, FileNo file, const std::vector<JobRecord>& records,
              bool batched, int fail_write = 0) {
  Outcome out;
  auto state = std::make_shared<FaultState>(image);
  RecordArea area;
  area.OpenArea(std::make_unique<RecordingFile>(state, &out.writes));
  EXPECT_EQ(kDone, area.Mount());
  state->Reset();
  state->fail_write = fail_write;
  if (batched) {
    out.result = area.AppendRecords(file, records.data(), records.size(), out.stored);
  } else {
    for (const JobRecord& record : records) {
      out.result = area.AppendRecord(file, record);
      if (out.result != kDone) break;
      ++out.stored;
    }
  }
  out.image = state->bytes;
  out.free_slots = area.FreeSlotCount();
  out.transfer_failed = area.HadTransferFailure();
  return out;
}

void ExpectSame(const Outcome& one_by_one, const Outcome& run) {
  EXPECT_EQ(one_by_one.result, run.result);
  EXPECT_EQ(one_by_one.stored, run.stored);
  EXPECT_TRUE(one_by_one.writes == run.writes) << "the writes differ";
  EXPECT_TRUE(one_by_one.image == run.image) << "the images differ";
  EXPECT_EQ(one_by_one.free_slots, run.free_slots);
  EXPECT_EQ(one_by_one.transfer_failed, run.transfer_failed);
}

using ImageMaker = std::function<std::vector<uint8_t>()>;
ImageMaker After(std::function<void(RecordArea&)> setup) {
  return [setup] { return ImageAfter(setup); };
}

// Every block full of job 0 but block 500, which holds 40 records of job 1,
// and block 1079, free: 56 free slots.
std::vector<uint8_t> NearlyFullImage() {
  std::vector<uint8_t> image = ImageAfter([](RecordArea& a) { CreateJobs(a, 2); });
  for (int b = 0; b < kBlocks - 1; ++b) {
    const bool job1 = b == 500;
    image[kBlockTableOffset + 2 * b] = job1 ? 2 : 1;
    image[kBlockTableOffset + 2 * b + 1] = job1 ? 40 : kSlotsPerBlock;
    for (int s = 0; s < kSectorsPerBlock; ++s) {
      image[kSlotBitmapOffset + 8 * b + s] = job1 && s == 6 ? 0xF0 : job1 && s == 7 ? 0xFF : 0xC0;
    }
  }
  ToImage16(8 + kSlotsPerBlock, &image[kFreeSlotCountOffset]);
  ToImage16(40, &image[kJobDirectoryOffset + kJobEntrySize * 1 + kJobNameField]);
  return image;
}

struct RunCase {
  const char* what;
  ImageMaker image;
  FileNo file;
  int count;
  StoreResult result;  // what the run ends with
  size_t stored;
};

std::vector<RunCase> Cases() {
  return {
      {"no records", After([](RecordArea& a) { CreateJobs(a, 1); }), 0, 0, kDone, 0},
      {"one record into an empty job", After([](RecordArea& a) { CreateJobs(a, 1); }), 0, 1, kDone, 1},
      {"a file crossing block boundaries, its first block part full",
       After([](RecordArea& a) {
         CreateJobs(a, 1);
         for (const JobRecord& r : Records(30, "A")) ASSERT_EQ(kDone, a.AppendRecord(0, r));
       }),
       0, 3 * kSlotsPerBlock + 5, kDone, 3 * kSlotsPerBlock + 5},
      {"used slots scattered: blocks of three jobs in turn, records deleted",
       After([](RecordArea& a) {
         CreateJobs(a, 3);
         for (int round = 0; round < 4; ++round) {
           for (FileNo j = 0; j < 3; ++j) {
             for (const JobRecord& r : Records(kSlotsPerBlock + 7, "S")) {
               ASSERT_EQ(kDone, a.AppendRecord(j, r));
             }
           }
         }
         // Freed slots in job 1's first and third blocks, and a block of
         // job 2 emptied and so freed.
         for (const uint16_t n : {3, 4, 40, 100, 101}) ASSERT_EQ(kDone, a.DeleteRecord(1, n));
         for (int i = 0; i < kSlotsPerBlock + 7; ++i) ASSERT_EQ(kDone, a.DeleteRecord(2, 0));
       }),
       1, 400, kDone, 400},
      {"a card nearly full: the run stops when no slot is left", NearlyFullImage, 1, 60, kAreaFull,
       8 + kSlotsPerBlock},
      {"a file that reaches 3072 records on the way",
       After([](RecordArea& a) {
         CreateJobs(a, 1);
         for (int i = 0; i < kMaxRecordsPerFile - 10; ++i) {
           ASSERT_EQ(kDone, a.AppendRecord(0, NamedRecord("P")));
         }
       }),
       0, 25, kFileFull, 10},
      {"the known-point file", After([](RecordArea&) {}), kKnownPointFile, 70, kDone, 70},
      {"a file number above 128", After([](RecordArea&) {}), 129, 3, kRefused, 0},
  };
}

TEST(AppendRun, GivesTheWritesAndImageOfOneAppendARecord) {
  for (const RunCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> image = c.image();
    const std::vector<JobRecord> records = Records(c.count);
    const Outcome one_by_one = Store(image, c.file, records, false);
    const Outcome run = Store(image, c.file, records, true);
    EXPECT_EQ(c.result, run.result);
    EXPECT_EQ(c.stored, run.stored);
    ExpectSame(one_by_one, run);
  }
}

TEST(AppendRun, ABlockWhoseBitmapIsFullStopsTheRunAsItStopsAnAppend) {
  // Job 0's block claims 10 used slots but its bitmap has none free; the
  // records before it went into a block of its own lower down.
  std::vector<uint8_t> image = ImageAfter([](RecordArea& a) {
    CreateJobs(a, 1);
    for (const JobRecord& r : Records(kSlotsPerBlock + 10)) ASSERT_EQ(kDone, a.AppendRecord(0, r));
  });
  for (int s = 0; s < kSectorsPerBlock; ++s) image[kSlotBitmapOffset + 8 + s] = 0xC0;
  const std::vector<JobRecord> records = Records(5);
  const Outcome run = Store(image, 0, records, true);
  EXPECT_EQ(kAreaFull, run.result);
  EXPECT_EQ(0u, run.stored);
  EXPECT_TRUE(run.writes.empty());
  ExpectSame(Store(image, 0, records, false), run);
}

TEST(AppendRun, StopsAtAFailedWriteWhereTheAppendsOneByOneStop) {
  // Five writes an append; a block boundary inside the run.
  const std::vector<uint8_t> image = ImageAfter([](RecordArea& a) {
    CreateJobs(a, 1);
    for (const JobRecord& r : Records(kSlotsPerBlock - 2)) ASSERT_EQ(kDone, a.AppendRecord(0, r));
  });
  const std::vector<JobRecord> records = Records(4);
  for (int write = 1; write <= 5 * 4; ++write) {
    SCOPED_TRACE("write " + std::to_string(write));
    const Outcome run = Store(image, 0, records, true, write);
    EXPECT_EQ(kTransferFailed, run.result);
    EXPECT_EQ(static_cast<size_t>((write - 1) / 5), run.stored);
    EXPECT_EQ(static_cast<size_t>(write), run.writes.size()) << "nothing is written after it";
    ExpectSame(Store(image, 0, records, false, write), run);
  }
}

TEST(AppendRun, LeavesTheWriteBackLayerTheRunsOfTheAppendsOneByOne) {
  // What an action journals: the pending runs and the bytes the file held
  // there, on the scattered card of the table above.
  const RunCase scattered = Cases()[3];
  const std::vector<uint8_t> image = scattered.image();
  const std::vector<JobRecord> records = Records(scattered.count);
  struct Layered {
    std::vector<WriteBackAreaFile::Run> runs;
    std::vector<std::vector<uint8_t>> before;
    std::vector<uint8_t> after;
  };
  const auto layered = [&](bool batched) {
    auto state = std::make_shared<FaultState>(image);
    auto owned = std::make_unique<WriteBackAreaFile>(std::make_unique<FaultAreaFile>(state));
    WriteBackAreaFile* layer = owned.get();
    RecordArea area;
    area.OpenArea(std::move(owned));
    EXPECT_EQ(kDone, area.Mount());
    if (batched) {
      size_t stored = 0;
      EXPECT_EQ(kDone, area.AppendRecords(scattered.file, records.data(), records.size(), stored));
    } else {
      for (const JobRecord& r : records) EXPECT_EQ(kDone, area.AppendRecord(scattered.file, r));
    }
    Layered out;
    out.runs = layer->PendingRuns();
    for (const WriteBackAreaFile::Run& run : out.runs) out.before.push_back(layer->CommittedBytes(run));
    EXPECT_TRUE(state->Of(kWrite).empty()) << "nothing reaches the file before the commit";
    EXPECT_TRUE(layer->Commit());
    out.after = state->bytes;
    return out;
  };
  const Layered one_by_one = layered(false);
  const Layered run = layered(true);
  ASSERT_EQ(one_by_one.runs.size(), run.runs.size());
  for (size_t i = 0; i < run.runs.size(); ++i) {
    EXPECT_EQ(one_by_one.runs[i].pos, run.runs[i].pos);
    EXPECT_EQ(one_by_one.runs[i].size, run.runs[i].size);
  }
  EXPECT_TRUE(one_by_one.before == run.before);
  EXPECT_TRUE(one_by_one.after == run.after);
  EXPECT_FALSE(run.runs.empty());
}

}  // namespace

}  // namespace raf
