// The fault-injecting file that the store and reliability tests rely on.
#include "tests/support/fault_area_file.h"

#include <gtest/gtest.h>

namespace raf::testing {
namespace {

TEST(FaultAreaFile, RecordsEveryCall) {
  auto state = std::make_shared<FaultState>(std::vector<uint8_t>(10, 0));
  FaultAreaFile file(state);
  uint8_t b[4] = {1, 2, 3, 4};
  EXPECT_TRUE(file.WriteAt(2, b, 4));
  EXPECT_TRUE(file.ReadAt(0, b, 2));
  EXPECT_FALSE(file.WriteAt(8, b, 4));  // past the end: refused whole
  EXPECT_TRUE(file.Flush());
  EXPECT_TRUE(file.Sync());
  EXPECT_EQ((std::vector<Transfer>{{kWrite, 2, 4}, {kRead, 0, 2}, {kWrite, 8, 4}, {kFlush, 0, 0}, {kSync, 0, 0}}),
            state->log);
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 1, 2, 3, 4, 0, 0, 0, 0}), state->bytes);
}

TEST(FaultAreaFile, FailsTheChosenTransfer) {
  auto state = std::make_shared<FaultState>(std::vector<uint8_t>{1, 2, 3, 4});
  FaultAreaFile file(state);
  state->fail_read = 2;
  state->fault = Fault::kShort;
  uint8_t b[4];
  EXPECT_TRUE(file.ReadAt(0, b, 4));
  EXPECT_FALSE(file.ReadAt(0, b, 4));
  EXPECT_EQ((std::vector<uint8_t>{1, 2, 0, 0}), std::vector<uint8_t>(b, b + 4));  // half, then zeros
  EXPECT_TRUE(file.ReadAt(0, b, 4));  // only the second

  state->fail_write = 1;
  const uint8_t w[4] = {9, 9, 9, 9};
  EXPECT_FALSE(file.WriteAt(0, w, 4));
  EXPECT_EQ((std::vector<uint8_t>{9, 9, 3, 4}), state->bytes);  // a short write moves half

  state->Reset();
  state->fault = Fault::kFail;
  state->from_then_on = true;
  EXPECT_FALSE(file.WriteAt(0, w, 1));
  EXPECT_FALSE(file.WriteAt(3, w, 1));  // the card stays out
  EXPECT_EQ((std::vector<uint8_t>{9, 9, 3, 4}), state->bytes);
  EXPECT_FALSE(file.ReadAt(8, b, 1));  // past the end
  EXPECT_EQ(0, b[0]);
}

}  // namespace
}  // namespace raf::testing
