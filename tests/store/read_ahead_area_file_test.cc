// The read-ahead file against the device file on the same images: every read
// gives the same bytes and the same result, for an image of the record
// area's size, a shorter one (not a whole number of windows) and a longer
// one. Over a FaultAreaFile: what it asks of the file beneath, what a failed
// or short window does, and that nothing is ever written.
#include "store/read_ahead_area_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "store/layout.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/fault_area_file.h"
#include "tests/support/writable_card_file.h"

namespace {

using raf::kReadAheadWindow;
using raf::ReadAheadAreaFile;
using raf::testing::FaultAreaFile;
using raf::testing::FaultState;
using raf::testing::Transfer;
using raftest::TempFolder;
using raftest::WriteWholeFile;

// Bytes that differ from one position to the next, so a read from the wrong
// place shows.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  uint32_t x = 12345;
  for (char& c : bytes) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

struct Read {
  uint64_t pos;
  size_t n;
};

// Reads in an order that leaves and comes back to windows, crosses their
// edges, runs up to, over and past the end, and spans several windows.
std::vector<Read> ReadsFor(uint64_t size) {
  const uint64_t w = kReadAheadWindow;
  return {{261, 2},
          {0, 256},
          {3072, 256},
          {w - 5, 10},
          {w, 1},
          {1000, 42},
          {size - 3, 3},
          {size - 2, 6},
          {size, 4},
          {size + w, 8},
          {UINT64_MAX - 1, 4},
          {5 * w + 7, 256},
          {size / 2, 0},
          {size, 0},
          {1000, 3 * w + 11},
          {size - w - 100, w + 200},
          {0, static_cast<size_t>(size)}};
}

TEST(ReadAheadAreaFile, ReadsAsTheDeviceFileDoes) {
  const uint64_t kSizes[] = {raf::kImageSize, 100000, raf::kImageSize + 70001};
  for (const uint64_t size : kSizes) {
    SCOPED_TRACE(size);
    TempFolder dir;
    const std::string path = dir.File("CARD.RAF");
    WriteWholeFile(path, Pattern(size));
    auto device = raf::OpenDeviceAreaFile(path, nullptr);
    auto ahead = ReadAheadAreaFile(raf::OpenDeviceAreaFile(path, nullptr));
    ASSERT_NE(nullptr, device);
    ASSERT_NE(nullptr, ahead);
    EXPECT_EQ(size, ahead->Size());
    for (const Read& r : ReadsFor(size)) {
      SCOPED_TRACE(std::to_string(r.pos) + " " + std::to_string(r.n));
      std::vector<uint8_t> want(r.n, 0xEE), got(r.n, 0xDD);
      const bool want_ok = device->ReadAt(r.pos, want.data(), r.n);
      EXPECT_EQ(want_ok, ahead->ReadAt(r.pos, got.data(), r.n));
      EXPECT_TRUE(want == got);
    }
  }
}

TEST(ReadAheadAreaFile, RefusesEveryWriteAndLeavesTheFileAsItWas) {
  TempFolder dir;
  const std::string path = dir.File("CARD.RAF");
  const std::string bytes = Pattern(raf::kImageSize);
  WriteWholeFile(path, bytes);
  auto ahead = ReadAheadAreaFile(raf::OpenDeviceAreaFile(path, nullptr));
  ASSERT_NE(nullptr, ahead);
  uint8_t before[4];
  ASSERT_TRUE(ahead->ReadAt(100, before, 4));
  const uint8_t ab[2] = {'A', 'B'};
  EXPECT_FALSE(ahead->WriteAt(100, ab, 2));
  EXPECT_FALSE(ahead->WriteAt(0, ab, 0));
  EXPECT_TRUE(ahead->Flush());
  EXPECT_TRUE(ahead->Sync());
  // The window does not pick up the refused bytes either.
  uint8_t after[4];
  ASSERT_TRUE(ahead->ReadAt(100, after, 4));
  EXPECT_EQ(0, std::memcmp(before, after, 4));
  ahead.reset();
  EXPECT_TRUE(bytes == raftest::ReadWholeFile(path));
}

// Each window comes in with one aligned read beneath, the last one ending
// with the file; of the two held, the one used less lately makes room.
TEST(ReadAheadAreaFile, OneAlignedReadBeneathForEachWindow) {
  const uint64_t w = kReadAheadWindow;
  const uint64_t size = 3 * w + 3392;
  auto state = std::make_shared<FaultState>(std::vector<uint8_t>(size, 7));
  auto ahead = ReadAheadAreaFile(std::make_unique<FaultAreaFile>(state));
  uint8_t buf[256];
  const uint64_t kReads[] = {0, w - 256, w, 2 * w - 256, 100, 2 * w, 5376, 3 * w + 3000, w + 10};
  for (const uint64_t pos : kReads) ASSERT_TRUE(ahead->ReadAt(pos, buf, sizeof buf)) << pos;
  using raf::testing::kRead;
  EXPECT_EQ(state->log, (std::vector<Transfer>{{kRead, 0, w},
                                               {kRead, w, w},
                                               {kRead, 2 * w, w},
                                               {kRead, 3 * w, 3392},
                                               {kRead, w, w}}));
  // Nothing reaches the file beneath but reads.
  EXPECT_FALSE(ahead->WriteAt(0, buf, 1));
  EXPECT_TRUE(ahead->Flush());
  EXPECT_TRUE(ahead->Sync());
  EXPECT_EQ(5u, state->log.size());
}

// A window that failed or came up short serves the read that loaded it with
// what arrived and false; it is not kept, so the next read loads it again.
TEST(ReadAheadAreaFile, AFailedOrShortWindowFailsItsReadAndIsLoadedAgain) {
  struct Case {
    const char* what;
    raf::testing::Fault fault;
    uint64_t pos;
    uint8_t first;  // the first byte the failed read gives
  };
  const Case kCases[] = {
      {"failed", raf::testing::Fault::kFail, 10, 0},
      {"short, the read in the half that came", raf::testing::Fault::kShort, 10, 10},
      {"short, the read in the half that did not", raf::testing::Fault::kShort,
       kReadAheadWindow - 10, 0}};
  std::vector<uint8_t> bytes(2 * kReadAheadWindow);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i % 251);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    auto state = std::make_shared<FaultState>(bytes);
    state->fail_read = 1;
    state->fault = c.fault;
    auto ahead = ReadAheadAreaFile(std::make_unique<FaultAreaFile>(state));
    uint8_t buf[2] = {0xEE, 0xEE};
    EXPECT_FALSE(ahead->ReadAt(c.pos, buf, 2));
    EXPECT_EQ(c.first, buf[0]);
    EXPECT_TRUE(ahead->ReadAt(c.pos, buf, 2));
    EXPECT_EQ(bytes[c.pos], buf[0]);
    EXPECT_EQ(bytes[c.pos + 1], buf[1]);
    EXPECT_EQ(2, state->reads);
  }
}

// A read across two windows fails when either does, and keeps the bytes of
// the one that came.
TEST(ReadAheadAreaFile, AReadAcrossWindowsFailsWhenOneOfThemFails) {
  std::vector<uint8_t> bytes(2 * kReadAheadWindow, 5);
  for (const int failing : {1, 2}) {
    SCOPED_TRACE(failing);
    auto state = std::make_shared<FaultState>(bytes);
    state->fail_read = failing;
    auto ahead = ReadAheadAreaFile(std::make_unique<FaultAreaFile>(state));
    uint8_t buf[4];
    EXPECT_FALSE(ahead->ReadAt(kReadAheadWindow - 2, buf, 4));
    EXPECT_EQ(failing == 1 ? 0 : 5, buf[0]);
    EXPECT_EQ(failing == 2 ? 0 : 5, buf[2]);
  }
}

TEST(ReadAheadAreaFile, NothingToReadAheadOf) { EXPECT_EQ(nullptr, ReadAheadAreaFile(nullptr)); }

}  // namespace
