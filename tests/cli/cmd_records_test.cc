// point, records, rec-del, known, known-clear.
#include <gtest/gtest.h>

#include "store/layout.h"
#include "tests/cli/cli_fixture.h"

namespace raftest {
namespace {

using RecordsTest = CardTest;

// FixedValue image form: whole part int32, thousandths int16, big-endian.
std::string Fixed(int32_t whole, int16_t thousandths) {
  const uint32_t w = static_cast<uint32_t>(whole);
  const uint16_t t = static_cast<uint16_t>(thousandths);
  return {static_cast<char>(w >> 24), static_cast<char>(w >> 16), static_cast<char>(w >> 8),
          static_cast<char>(w), static_cast<char>(t >> 8), static_cast<char>(t)};
}

TEST_F(RecordsTest, PointWritesAPtRecordAndItsTables) {
  ASSERT_EQ(0, Run({"job-new", "J1"}).code);
  const RafRun run = Run({"point", "J1", "p1", "3452810.25", "-512.5", "4.2156"});
  EXPECT_EQ(0, run.code) << run.err;
  EXPECT_EQ("", run.out);
  std::string record = std::string("\x04P1", 3) + std::string(16, '\0') +
                       Fixed(3452810, 250) + Fixed(-512, -500) + Fixed(4, 215) +
                       std::string(5, '\0');
  EXPECT_EQ(record, BytesAt(16384, 42));  // block 0, sector 0, slot 0
  EXPECT_EQ(1, U16At(1024 + 9));          // the job's record count
  EXPECT_EQ(raf::kTotalSlots - 1, U16At(raf::kFreeSlotCountOffset));
  EXPECT_EQ(std::string("\x01\x01", 2), BytesAt(raf::kBlockTableOffset, 2));  // owner job 0 + 1
  EXPECT_EQ(uint8_t{0xFE}, ByteAt(raf::kSlotBitmapOffset));
  EXPECT_EQ("PT:   P1,3452810.250,-512.500,4.215\n", Run({"records", "J1"}).out);
}

TEST_F(RecordsTest, KnownPointsAndTheirList) {
  ASSERT_EQ(0, Run({"point", "--known", "P1", "1234.5", "-12.345"}).code);  // Z defaults to 0
  ASSERT_EQ(0, Run({"point", "--known", "P2", "1", "2", "3"}).code);
  EXPECT_EQ(2, U16At(raf::kKnownCountOffset));
  EXPECT_EQ(uint8_t{129}, ByteAt(raf::kBlockTableOffset));  // owner: the known-point file + 1
  EXPECT_EQ(
      "P1           1234.500       -12.345         0.000 \n"
      "P2              1.000         2.000         3.000 \n",
      Run({"known"}).out);
  ASSERT_EQ(0, Run({"rec-del", "--known", "1"}).code);
  EXPECT_EQ("P2              1.000         2.000         3.000 \n", Run({"known"}).out);
  ASSERT_EQ(0, Run({"known-clear"}).code);
  EXPECT_EQ(0, U16At(raf::kKnownCountOffset));
  EXPECT_EQ(raf::kTotalSlots, U16At(raf::kFreeSlotCountOffset));
  EXPECT_EQ("", Run({"known"}).out);
  // Clearing an empty known-point file changes nothing.
  EXPECT_EQ(0, RunUntouched({"known-clear"}).code);
}

TEST_F(RecordsTest, RecDelCountsFromOne) {
  ASSERT_EQ(0, Run({"job-new", "J"}).code);
  for (const char* name : {"A", "B", "C"}) ASSERT_EQ(0, Run({"point", "J", name, "1", "1"}).code);
  ASSERT_EQ(0, Run({"rec-del", "J", "2"}).code);
  EXPECT_EQ("PT:   A,1.000,1.000,0.000\nPT:   C,1.000,1.000,0.000\n", Run({"records", "J"}).out);
  // The next point takes the freed slot and with it the place of the deleted one.
  ASSERT_EQ(0, Run({"point", "J", "D", "1", "1"}).code);
  EXPECT_EQ("PT:   A,1.000,1.000,0.000\nPT:   D,1.000,1.000,0.000\nPT:   C,1.000,1.000,0.000\n",
            Run({"records", "J"}).out);
}

TEST_F(RecordsTest, RefusalsLeaveTheImageUntouched) {
  ASSERT_EQ(0, Run({"job-new", "J"}).code);
  ASSERT_EQ(0, Run({"point", "J", "A", "1", "1"}).code);
  ExpectRefusals({
      {{"rec-del", "J", "2"}, 1, "record 2 not found"},
      {{"rec-del", "J", "0"}, 1, "record 0 not found"},
      {{"rec-del", "--known", "1"}, 1, "not found"},
      {{"rec-del", "J", "x"}, 2, "not a number"},
      {{"rec-del", "J", "-1"}, 2, "not a number"},
      {{"rec-del", "NOJOB", "1"}, 1, "job NOJOB not found"},
      {{"point", "J", "P 1", "1", "1"}, 2, "the blank"},
      {{"point", "J", "ABCDEFGHI", "1", "1"}, 2, "longer than 8"},
      {{"point", "J", "P1", "1,5", "1"}, 2, "N 1,5 is not a number"},
      {{"point", "J", "P1", "1", "abc"}, 2, "E abc is not a number"},
      {{"point", "J", "P1", "1", "1", "1.2.3"}, 2, "Z 1.2.3 is not a number"},
      // Outside the range the text forms hold, or more than seven characters
      // before the point: ParseFixed would store another number.
      {{"point", "J", "P1", "10000000", "1"}, 1, "10000000: 输入的坐标数据超出最大范围: "
                                                 "(-999999.999m~9999999.999m) 请重新输入!"},
      {{"point", "J", "P1", "1", "-1000000"}, 1, "-1000000: 输入的坐标数据超出最大范围"},
      {{"point", "J", "P1", "1", "00000012.5"}, 1, "00000012.5: 输入的坐标数据超出最大范围"},
      {{"point", "NOJOB", "P1", "1", "1"}, 1, "job NOJOB not found"},
  });
  EXPECT_EQ(0, Run({"point", "J", "EDGE", "9999999.999", "-999999.999"}).code);
}

TEST_F(RecordsTest, ACountedRecordMissingFromTheSlotsIsSaidSo) {
  ASSERT_EQ(0, Run({"job-new", "J"}).code);
  ASSERT_EQ(0, Run({"point", "J", "A", "1", "1"}).code);
  Poke(1024 + 9, std::string("\x00\x02", 2));         // the count claims two records
  Poke(raf::kBlockTableOffset, std::string("\x01\x02", 2));  // and so does the block
  EXPECT_EQ("PT:   A,1.000,1.000,0.000\n# record 2 is counted but not found in the slots\n",
            Run({"records", "J"}).out);
}

}  // namespace
}  // namespace raftest
