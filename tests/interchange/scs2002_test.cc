#include "interchange/formats/scs2002.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/interchange/point_fields.h"

namespace raf {
namespace {

using Lines = std::vector<std::string>;

TEST(Scs2002, Block) {
  EXPECT_EQ(Written(AppendScs2002Block, LineOf({"P1", "C1", "1.5", "2.5", "3.5"})),
            "P1\r\nC1\r\n1.5\r\n2.5\r\n3.5\r\n");
  EXPECT_EQ(Written(AppendScs2002Block, LineOf({"P1", "", "1", "2", "3"})),
            "P1\r\n\r\n1\r\n2\r\n3\r\n");
}

TEST(Scs2002, ReadsOnePoint) {
  const Scs2002Read read = ReadScs2002File({"1", "P1", "C1", "1234.5", "2", "-3.25", "E"});
  ASSERT_EQ(read.status, Scs2002Read::kRead);
  ASSERT_EQ(read.lines.size(), 1u);
  EXPECT_EQ(ReadBack(read.lines[0]), (Fields{"P1", "C1", "1234.500", "2.000", "-3.250"}));
}

TEST(Scs2002, ReadsBlocksInOrder) {
  const Scs2002Read read = ReadScs2002File(
      {" 2 ", "A", "", "1", "2", "3", "B", "X", "4", "5", "6", " E "});  // trimmed first and last
  ASSERT_EQ(read.status, Scs2002Read::kRead);
  ASSERT_EQ(read.lines.size(), 2u);
  EXPECT_EQ(ReadBack(read.lines[0]), (Fields{"A", "", "1.000", "2.000", "3.000"}));
  EXPECT_EQ(ReadBack(read.lines[1]), (Fields{"B", "X", "4.000", "5.000", "6.000"}));
}

TEST(Scs2002, LayoutMismatch) {
  const Lines cases[] = {
      {},
      {"0", "E"},                                        // what 0 points look like: too short
      {"01", "P1", "C1", "1", "2", "3", "E"},            // leading zero
      {"+1", "P1", "C1", "1", "2", "3", "E"},
      {"1", "P1", "C1", "1", "2", "3", "e"},             // small e
      {"1", "P1", "C1", "1", "2", "3", "END"},
      {"2", "P1", "C1", "1", "2", "3", "E"},             // count does not match
      {"1", "P1", "C1", "1", "2", "3", "X", "E"},        // 8 lines: not 5n + 2
      {"1", "P1", "C1", "1", "2", "E"},
  };
  for (const Lines& lines : cases) {
    SCOPED_TRACE(::testing::PrintToString(lines));
    EXPECT_EQ(ReadScs2002File(lines).status, Scs2002Read::kLayoutMismatch);
  }
}

struct CoordinateCase {
  std::string text, value;
};
const CoordinateCase kCoordinates[] = {
    {"1234.5", "1234.500"},
    {"20000000", "0.000"},     // above 10000000
    {"10000000", "10000000.000"},
    {"-1000000", "-1000000.000"},
    {"-1000000.001", "0.000"},
    {"1.0005", "1.000"},       // rounded from the exact binary value, just below 1.0005
    {"0.0005", "0.001"},       // just above
    {"2.0625", "2.062"},       // an exact tie goes to the even digit
    {"1.2344999", "1.234"},
    {"-0.0004", "0.000"},      // a negative value that rounds to zero is written 0.000
    {"abc", "0.000"},
    {"  12.5m", "12.500"},
    {"1e3", "1000.000"},
    {"", "0.000"},
};

TEST(Scs2002, CoordinatesGetThreeDecimals) {
  for (const CoordinateCase& c : kCoordinates) {
    SCOPED_TRACE(c.text);
    const Scs2002Read read = ReadScs2002File({"1", "P1", "", c.text, "0", "0", "E"});
    ASSERT_EQ(read.status, Scs2002Read::kRead);
    EXPECT_EQ(PointLineN(read.lines[0]), c.value.substr(0, 11));
  }
}

TEST(Scs2002, CodeLineIsTakenUntrimmed) {
  // The code line is not trimmed, so nine bytes with blanks still fit but ten
  // fail; the name is trimmed first.
  Scs2002Read read = ReadScs2002File({"1", "  ABCDEFGHI  ", " CODE     ", "1", "2", "3", "E"});
  ASSERT_EQ(read.status, Scs2002Read::kValueTooLong);
  EXPECT_EQ(read.failed_block, 0);
  EXPECT_TRUE(read.lines.empty());

  read = ReadScs2002File({"1", "  ABCDEFGHI  ", " CODE    ", "1", "2", "3", "E"});
  ASSERT_EQ(read.status, Scs2002Read::kRead);
  EXPECT_EQ(ReadBack(read.lines[0]), (Fields{"ABCDEFGH", "CODE", "1.000", "2.000", "3.000"}));
}

TEST(Scs2002, ValueTooLongNamesItsBlock) {
  const Scs2002Read read =
      ReadScs2002File({"2", "A", "", "1", "2", "3", "ABCDEFGHIJ", "", "4", "5", "6", "E"});
  ASSERT_EQ(read.status, Scs2002Read::kValueTooLong);
  EXPECT_EQ(read.failed_block, 1);
}

}  // namespace
}  // namespace raf
