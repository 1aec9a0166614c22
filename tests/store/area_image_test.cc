// Transfers of RecordArea: addresses, lengths, results, and the checks that
// keep every byte inside the image and the opened file.
#include <gtest/gtest.h>

#include "store/record_area.h"
#include "tests/support/memory_area.h"
#include "tests/support/temp_image.h"

namespace raf {
namespace {

using testing::FaultState;
using testing::MemoryArea;
using testing::TempImage;
using testing::Transfer;
using testing::kRead;
using testing::kWrite;

TEST(AreaImage, AddressPosition) {
  EXPECT_EQ(65536u, (AreaAddress{1, 0}).Position());
  EXPECT_EQ(261u, (AreaAddress{0, 261}).Position());
  EXPECT_EQ(33u * 65536 + 0xFFD2, (AreaAddress{33, 0xFFD2}).Position());
  const AreaAddress a = AreaAddress::At(2228178);
  EXPECT_EQ(33, a.page);
  EXPECT_EQ(0xFFD2, a.offset);
}

TEST(AreaImage, LengthZeroMovesTwoHundredFiftySixBytes) {
  MemoryArea m(std::vector<uint8_t>(kImageSize, 0), false);
  uint8_t bytes[256];
  for (int i = 0; i < 256; ++i) bytes[i] = uint8_t(i);
  EXPECT_EQ(1, m.area.AreaWrite({1, 0x10}, 0, bytes));
  uint8_t back[256] = {};
  EXPECT_EQ(1, m.area.AreaRead({1, 0x10}, 0, back));
  EXPECT_EQ(0, std::memcmp(bytes, back, 256));
  EXPECT_EQ((std::vector<Transfer>{{kWrite, 65552, 256}, {kRead, 65552, 256}}), m.state->log);
  EXPECT_EQ(255, m.state->bytes[65552 + 255]);
  EXPECT_EQ(0, m.state->bytes[65552 + 256]);
  EXPECT_FALSE(m.area.HadTransferFailure());
}

TEST(AreaImage, NoFileOpenMovesNothing) {
  RecordArea area;
  uint8_t buf[2] = {7, 7};
  EXPECT_FALSE(area.IsOpen());
  EXPECT_EQ(0, area.AreaRead({0, 261}, 2, buf));
  EXPECT_EQ(0, area.AreaWrite({0, 261}, 2, buf));
  EXPECT_EQ(7, buf[0]);
  EXPECT_EQ(0u, area.ImageSize());
  EXPECT_EQ(kTransferFailed, area.SyncArea());
}

TEST(AreaImage, OpenAreaOfAMissingFileLeavesNoneOpen) {
  TempImage image;
  RecordArea area;
  ASSERT_TRUE(area.OpenArea(image.path()));
  EXPECT_EQ(kImageSize, area.ImageSize());
  EXPECT_FALSE(area.OpenArea((image.folder() / "NONE.RAF").string()));
  EXPECT_FALSE(area.IsOpen());
}

TEST(AreaImage, NothingPassesTheEndOfTheImage) {
  // A file longer than the image: bytes past 2228224 are neither written nor read.
  MemoryArea m(std::vector<uint8_t>(kImageSize + 1000, 0xAB), false);
  uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_EQ(2, m.area.AreaWrite({33, 0xFFFE}, 4, bytes));
  EXPECT_EQ(2, m.area.AreaWrite({40, 0}, 1, bytes));
  EXPECT_EQ(0xAB, m.state->bytes[kImageSize - 2]);
  EXPECT_TRUE(m.state->log.empty());  // refused before reaching the file
  uint8_t buf[4] = {9, 9, 9, 9};
  EXPECT_EQ(2, m.area.AreaRead({33, 0xFFFE}, 4, buf));
  EXPECT_EQ(std::vector<uint8_t>(4, 0), std::vector<uint8_t>(buf, buf + 4));
  EXPECT_TRUE(m.area.HadTransferFailure());
  EXPECT_EQ(1, m.area.AreaWrite({33, 0xFFFC}, 4, bytes));  // the last four bytes
}

TEST(AreaImage, NothingPassesTheEndOfAShortFile) {
  MemoryArea m(std::vector<uint8_t>(20000, 0), false);
  uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_EQ(2, m.area.AreaWrite(AreaAddress::At(19998), 4, bytes));
  EXPECT_TRUE(m.state->Writes().empty());
  EXPECT_EQ(20000u, m.state->bytes.size());
  uint8_t buf[4] = {9, 9, 9, 9};
  EXPECT_EQ(2, m.area.AreaRead(AreaAddress::At(19998), 4, buf));  // a short read fills zeros
  EXPECT_EQ(std::vector<uint8_t>(4, 0), std::vector<uint8_t>(buf, buf + 4));
}

TEST(AreaImage, FailureFlagIsStickyUntilReset) {
  MemoryArea m;
  m.state->fail_read = 1;
  uint8_t buf[2];
  EXPECT_EQ(2, m.area.AreaRead({0, 0}, 2, buf));
  EXPECT_TRUE(m.area.HadTransferFailure());
  EXPECT_EQ(1, m.area.AreaRead({0, 0}, 2, buf));
  EXPECT_TRUE(m.area.HadTransferFailure());
  m.area.ResetTransferFailure();
  EXPECT_FALSE(m.area.HadTransferFailure());
}

TEST(AreaImage, SyncAreaSyncsOnce) {
  MemoryArea m;
  EXPECT_EQ(kDone, m.area.SyncArea());
  EXPECT_EQ(1, m.state->syncs);
  m.state->fail_sync = 2;
  EXPECT_EQ(kTransferFailed, m.area.SyncArea());
  EXPECT_TRUE(m.area.HadTransferFailure());
}

TEST(AreaImage, ChangesReachARealFile) {
  TempImage image(TempImage::FormattedBytes());
  {
    RecordArea area;
    ASSERT_TRUE(area.OpenArea(image.path()));
    ASSERT_EQ(kDone, area.Mount());
    ASSERT_EQ(0, area.CreateJob("JOB1"));
    ASSERT_EQ(kDone, area.AppendRecord(0, testing::NamedRecord("P1")));
    // Flushed before each operation returns: visible without closing.
    EXPECT_EQ('P', image.ByteAt(16385));
    EXPECT_EQ(1, image.U16At(1033));
    EXPECT_EQ(kDone, area.SyncArea());
  }
  EXPECT_EQ(kImageSize, image.Size());
  RecordArea again;
  ASSERT_TRUE(again.OpenArea(image.path()));
  ASSERT_EQ(1, again.IsFormatted());
  ASSERT_EQ(kDone, again.Mount());
  EXPECT_EQ(" JOB1                 1", again.JobListLine(0));
  EXPECT_EQ("P1", again.RecordName(0, 0));
}

}  // namespace
}  // namespace raf
