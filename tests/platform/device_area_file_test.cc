#include "platform/device_area_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "tests/platform/temp_folder.h"
#include "tests/support/writable_card_file.h"

namespace {

using raf::OpenDeviceAreaFile;
using raftest::ReadWholeFile;
using raftest::TempFolder;
using raftest::WriteWholeFile;

TEST(DeviceAreaFile, NeverCreatesAFile) {
  TempFolder dir;
  std::string why;
  EXPECT_EQ(nullptr, OpenDeviceAreaFile(dir.File("CARD.RAF"), &why));
  EXPECT_NE(std::string::npos, why.find("CARD.RAF")) << why;
  EXPECT_TRUE(dir.Names().empty());
}

TEST(DeviceAreaFile, RefusesReadOnlyFilesAndFolders) {
  TempFolder dir;
  const std::string path = dir.File("LOCKED.RAF");
  WriteWholeFile(path, std::string(64, 'a'));
  ASSERT_EQ(0, chmod(path.c_str(), 0444));
  std::string why;
  EXPECT_EQ(nullptr, OpenDeviceAreaFile(path, &why));
  EXPECT_NE(std::string::npos, why.find("read-only")) << why;
  EXPECT_EQ(nullptr, OpenDeviceAreaFile(dir.path().string(), &why));
  EXPECT_NE(std::string::npos, why.find("not a file")) << why;
  // A device is not a regular file and is refused too; the null second argument shows that a
  // caller may do without the reason.
  EXPECT_EQ(nullptr, OpenDeviceAreaFile("/dev/null", nullptr));
}

TEST(DeviceAreaFile, OpensWithoutTruncatingAndWritesInPlace) {
  TempFolder dir;
  const std::string path = dir.File("CARD.RAF");
  WriteWholeFile(path, "0123456789");
  auto file = OpenDeviceAreaFile(path, nullptr);
  ASSERT_NE(nullptr, file);
  EXPECT_EQ(10u, file->Size());
  const uint8_t ab[2] = {'A', 'B'};
  // Offsets count from 0: this write turns 0123456789 into 012AB56789, and the next covers bytes 8
  // and 9.
  EXPECT_TRUE(file->WriteAt(3, ab, 2));
  EXPECT_TRUE(file->WriteAt(8, ab, 2));  // up to the last byte
  // Flushed before ReadWholeFile reads the path through an opening of its own.
  EXPECT_TRUE(file->Flush());
  EXPECT_TRUE(file->Sync());
  EXPECT_EQ("012AB567AB", ReadWholeFile(path));
  std::array<uint8_t, 4> buf{};
  EXPECT_TRUE(file->ReadAt(2, buf.data(), 4));
  EXPECT_EQ((std::array<uint8_t, 4>{'2', 'A', 'B', '5'}), buf);
}

// A write that would pass the size at open is refused whole: the file
// neither grows nor gets the part that would have fitted.
TEST(DeviceAreaFile, RefusesToGrowTheFile) {
  TempFolder dir;
  const std::string path = dir.File("SHORT.RAF");
  WriteWholeFile(path, "0123456789");
  auto file = OpenDeviceAreaFile(path, nullptr);
  ASSERT_NE(nullptr, file);
  const uint8_t abc[3] = {'A', 'B', 'C'};
  // Bytes 8 and 9 would fit but the third would not, as 8 + 3 = 11 passes the size of 10.
  EXPECT_FALSE(file->WriteAt(8, abc, 3));
  EXPECT_FALSE(file->WriteAt(10, abc, 1));
  // Offset plus length wraps round to 1 in 64 bits, so a bounds check that merely adds them would
  // let this write through.
  EXPECT_FALSE(file->WriteAt(UINT64_MAX - 1, abc, 3));
  EXPECT_EQ("0123456789", ReadWholeFile(path));
  EXPECT_EQ(10u, std::filesystem::file_size(path));
}

TEST(DeviceAreaFile, ShortReadsFillZerosAndReportFalse) {
  TempFolder dir;
  const std::string path = dir.File("SHORT.RAF");
  WriteWholeFile(path, "0123456789");
  auto file = OpenDeviceAreaFile(path, nullptr);
  ASSERT_NE(nullptr, file);
  std::array<uint8_t, 6> buf;
  // Filled with a nonzero byte first, so the zeros found afterwards must come from ReadAt.
  buf.fill(0xEE);
  // Bytes 7 to 9 exist and the other three are past the end: they become zero and the result is
  // false.
  EXPECT_FALSE(file->ReadAt(7, buf.data(), 6));
  EXPECT_EQ((std::array<uint8_t, 6>{'7', '8', '9', 0, 0, 0}), buf);
  buf.fill(0xEE);
  EXPECT_FALSE(file->ReadAt(100, buf.data(), 6));
  EXPECT_EQ((std::array<uint8_t, 6>{}), buf);
  // Reading nothing at the very end is no short read, so it succeeds.
  EXPECT_TRUE(file->ReadAt(10, buf.data(), 0));
}

}  // namespace

// --- The card file of a session: read-only opening and the lock -----------

TEST(CardFile, AFileThatCannotBeWrittenIsOpenedForReading) {
  TempFolder dir;
  const std::string path = dir.File("LOCKED.RAF");
  WriteWholeFile(path, std::string(64, 'a'));
  ASSERT_EQ(0, chmod(path.c_str(), 0444));
  // Writing is asked for but cannot be had: the file still opens, and the reason is given along
  // with it.
  raf::CardOpening opening = raf::OpenCardFile(path, true);
  ASSERT_NE(nullptr, opening.file);
  EXPECT_FALSE(opening.file->Writable());
  EXPECT_NE(std::string::npos, opening.why.find("read-only")) << opening.why;
  std::array<uint8_t, 4> bytes{};
  // Bytes 60 to 63 are the last four of 64, so the read just fits.
  EXPECT_TRUE(opening.file->ReadAt(60, bytes.data(), bytes.size()));
  EXPECT_EQ('a', bytes[0]);
  EXPECT_FALSE(opening.file->WriteAt(0, bytes.data(), 1));
  EXPECT_FALSE(opening.file->Sync());
  EXPECT_EQ(std::string(64, 'a'), ReadWholeFile(path));
  // Asked for reading only, a writable file is opened so too.
  ASSERT_EQ(0, chmod(path.c_str(), 0644));
  opening = raf::OpenCardFile(path, false);
  ASSERT_NE(nullptr, opening.file);
  EXPECT_FALSE(opening.file->Writable());
  EXPECT_TRUE(raf::OpenCardFile(dir.File("NONE.RAF"), false).missing);
}

// Two openings of one card in one process meet each other's lock, as two
// programs do: readers share it, an action holds it alone.
TEST(CardFile, TheLockIsMetByEveryOtherOpening) {
  TempFolder dir;
  const std::string path = dir.File("CARD.RAF");
  WriteWholeFile(path, std::string(64, 'a'));
  using raf::LockMode;
  using raf::LockResult;
  std::unique_ptr<raf::CardFile> a = raf::OpenCardFile(path, true).file;
  std::unique_ptr<raf::CardFile> b = raf::OpenCardFile(path, true).file;
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  ASSERT_EQ(LockResult::kHeld, a->Lock(LockMode::kExclusive, 0));
  EXPECT_EQ(LockResult::kBusy, b->Lock(LockMode::kShared, 20));
  EXPECT_EQ(LockResult::kBusy, b->Lock(LockMode::kExclusive, 0));
  a->Unlock();
  ASSERT_EQ(LockResult::kHeld, b->Lock(LockMode::kShared, 0));
  EXPECT_EQ(LockResult::kHeld, a->Lock(LockMode::kShared, 0));  // two readers
  EXPECT_EQ(LockResult::kBusy, a->Lock(LockMode::kExclusive, 0));
  b.reset();  // closing the file lets its lock go
  EXPECT_EQ(LockResult::kHeld, a->Lock(LockMode::kExclusive, 0));

  // A lock let go within the wait is taken.
  std::unique_ptr<raf::CardFile> c = raf::OpenCardFile(path, false).file;
  ASSERT_NE(nullptr, c);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    a->Unlock();
  });
  EXPECT_EQ(LockResult::kHeld, c->Lock(LockMode::kShared, 5000));
  release.join();

  // A wait in the system ends at its bound, every time, and leaves the
  // thread as it was: a timer that fired just before the wait began must
  // not leave it blocked, nor its signal interrupt what the thread does next.
  ASSERT_EQ(LockResult::kHeld, c->Lock(LockMode::kExclusive, 0));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(LockResult::kBusy, a->Lock(LockMode::kShared, 1 + i % 3));
  std::string bytes(64, '\0');
  EXPECT_TRUE(a->ReadAt(0, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
  c->Unlock();
  EXPECT_EQ(LockResult::kHeld, a->Lock(LockMode::kShared, 1));
}

// The stamp moves with the file's write time, whoever changed it.
TEST(CardFile, TheStampMovesWithTheFilesWriteTime) {
  TempFolder dir;
  const std::string path = dir.File("CARD.RAF");
  WriteWholeFile(path, std::string(64, 'a'));
  std::unique_ptr<raf::CardFile> a = raf::OpenCardFile(path, false).file;
  ASSERT_NE(nullptr, a);
  const std::pair<uint64_t, int64_t> before = a->Stamp();
  EXPECT_EQ(64u, before.first);
  // Setting the time two seconds ahead avoids waiting for the clock and is coarse enough for file
  // systems with low time resolution. The size stays 64, so the time alone must change the stamp.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                             std::chrono::seconds(2));
  EXPECT_NE(before, a->Stamp());
}
