// Image numbers are big-endian whatever the host is.
#include "store/byte_order.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace raf {
namespace {

TEST(ByteOrder, SwapBytes) {
  struct Case { std::vector<uint8_t> in, out; };
  const Case kCases[] = {
      {{}, {}},
      {{1}, {1}},
      {{1, 2}, {2, 1}},
      {{1, 2, 3}, {3, 2, 1}},  // the middle byte stays
      {{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}},
  };
  for (Case c : kCases) {
    SwapBytes(c.in.data(), c.in.size());
    EXPECT_EQ(c.out, c.in);
  }
}

TEST(ByteOrder, ThirtyTwoBit) {
  struct Case { int32_t value; uint8_t bytes[4]; };
  const Case kCases[] = {
      {0, {0, 0, 0, 0}},
      {1, {0, 0, 0, 1}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {1234, {0, 0, 0x04, 0xD2}},
      {-12, {0xFF, 0xFF, 0xFF, 0xF4}},
      {0x12345678, {0x12, 0x34, 0x56, 0x78}},
      {INT32_MIN, {0x80, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    uint8_t out[4];
    ToImage32(c.value, out);
    EXPECT_EQ(0, std::memcmp(c.bytes, out, 4));
    EXPECT_EQ(c.value, FromImage32(c.bytes));
  }
}

TEST(ByteOrder, SixteenBit) {
  uint8_t out[2];
  ToImage16(51840, out);
  EXPECT_EQ(0xCA, out[0]);
  EXPECT_EQ(0x80, out[1]);
  const uint8_t signature[2] = {0xDD, 0x88};
  EXPECT_EQ(0xDD88, FromImage16(signature));
  EXPECT_EQ(0x88DD, Swap16(0xDD88));
  EXPECT_EQ(0xDD88, Swap16(Swap16(0xDD88)));
}

TEST(ByteOrder, Float) {
  const uint8_t one[4] = {0x3F, 0x80, 0, 0};
  const uint8_t minus_half[4] = {0xBF, 0, 0, 0};
  EXPECT_EQ(1.0f, FromImageFloat(one));
  EXPECT_EQ(-0.5f, FromImageFloat(minus_half));
}

// The journal's numbers: lowest byte first, appended, and read back from
// any place of a byte string.
TEST(ByteOrder, LittleEndian) {
  std::string out = "x";
  PutU32LE(out, 0x12345678u);
  PutU64LE(out, 0x8877665544332211ull);
  EXPECT_EQ(out, std::string("x\x78\x56\x34\x12\x11\x22\x33\x44\x55\x66\x77\x88", 13));
  EXPECT_EQ(GetLE(out.data() + 1, 4), 0x12345678u);
  EXPECT_EQ(GetLE(out.data() + 5, 8), 0x8877665544332211ull);
  EXPECT_EQ(GetLE(out.data() + 5, 2), 0x2211u);
  EXPECT_EQ(GetLE(out.data(), 0), 0u);
}

}  // namespace
}  // namespace raf
