#include "interchange/formats/field_limited.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/interchange/point_fields.h"

namespace raf {
namespace {

// What the writer appends for the line, on its own.
std::string Written(std::string_view line, const FieldLayout& layout) {
  std::string out;
  AppendFieldLimitedLine(out, line, layout);
  return out;
}

struct Case {
  std::string line;
  Fields point;  // name, code, N, E, Z
};

// Topcon PTS: name,E,N,Z,code.
const Case kPts[] = {
    {"P1,100.5,200.25,3", {"P1", "", "200.25", "100.5", "3"}},
    {"P1,100.5,200.25,3,", {"P1", "", "200.25", "100.5", "3"}},
    {"P1,1,2,3,TREE", {"P1", "TREE", "2", "1", "3"}},
    {"P1,1,2,3,TREE,MORE,X", {"P1", "TREE", "2", "1", "3"}},  // past the fifth: ignored
    {"P 1 ,1,2,3", {"P1", "", "2", "1", "3"}},          // blanks before a comma dropped
    {"P\t1,1,2,3", {"P\t1", "", "2", "1", "3"}},        // a tab is kept
    {"ABCDEFGHIJ,1,2,3", {"ABCDEFGH", "", "2", "1", "3"}},
    {"P1,1,2,3,ABCDEFGHI", {"P1", "", "2", "1", "3"}},  // last field too wide: unfilled
    {"P1,1,2,3,ABCD EFG", {"P1", "ABCD EFG", "2", "1", "3"}},
    {"P1,123456.7890123,2,3", {"P1", "", "2", "123456.7890", "3"}},
    {"P1,10000000,-1000000,3", {"P1", "", "-1000000", "10000000", "3"}},  // bounds pass
    {"P1,10000000.5,-1000000.5,3", {"P1", "", "0", "0", "3"}},
    {"P1,1,2,10000000", {"P1", "", "2", "1", "0"}},     // last field: the bound fails
    {"P1,1,2,-1000000", {"P1", "", "2", "1", "0"}},
    {"P1,1,2,9999999.99", {"P1", "", "2", "1", "9999999.99"}},
    {"P1,1,2,1e9", {"P1", "", "2", "1", "0"}},
    {"P1,1e9,2,3", {"P1", "", "2", "0", "3"}},
    {"P1,abc,2,3", {"P1", "", "2", "abc", "3"}},        // not a number: kept as text
    {"Name,E,N,Z,Code", {"Name", "Code", "N", "E", "Z"}},
    {"P1,1", {"P1", "", "0", "1", "0"}},
    {"P1,,2,3", {"P1", "", "2", "", "3"}},              // present but empty stays empty
    {"", {"", "", "0", "0", "0"}},
    {"\xB5\xE3\xBA\xC5,1,2,3", {"\xB5\xE3\xBA\xC5", "", "2", "1", "3"}},
};

// CASS5.X: name,code,E,N,Z.
const Case kCass[] = {
    {"P1,C1,1 234 567.1234,2,3", {"P1", "C1", "2", "1234567.123", "3"}},
    {"P1,C1,10000000,2,3", {"P1", "C1", "2", "10000000", "3"}},
    {"P1,C1,1,2,10000000", {"P1", "C1", "2", "1", "0"}},
    {"P1,C1,1,2,123456789012", {"P1", "C1", "2", "1", "0"}},  // 12 > 11: unfilled
    {"P1,C1,1,2,  12345678.1", {"P1", "C1", "2", "1", "0"}},  // blanks count here
    {"P1,C1,1,2, 1234567.1 ", {"P1", "C1", "2", "1", "1234567.1"}},
    {"P1,C1,1,2", {"P1", "C1", "2", "1", "0"}},
    {"P1,C1,,2,3", {"P1", "C1", "2", "", "3"}},
    {"ABC", {"ABC", "", "0", "0", "0"}},
    {"A B", {"A B", "", "0", "0", "0"}},                      // the last field keeps its blank
    {"ABCDEFGHI", {"", "", "0", "0", "0"}},
    {"", {"", "", "0", "0", "0"}},
};

// SV300: seq,name,code,N,E,Z.
const Case kSv300[] = {
    {"7,P1,C1,1.5,2.5,3.5", {"P1", "C1", "1.5", "2.5", "3.5"}},
    {"anything,P1,,1,2,3", {"P1", "", "1", "2", "3"}},
    {"1,P1,C1,1,2,3,4", {"P1", "C1", "1", "2", "3"}},
    {"1,", {"", "", "0", "0", "0"}},
    {"1,P1", {"P1", "", "0", "0", "0"}},
    {"1,P1,C1,12345678901234,2,3", {"P1", "C1", "0", "2", "3"}},  // cut to 11, then too large
};

template <size_t N, typename Reader>
void CheckReader(const Case (&cases)[N], Reader read) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto line = read(c.line);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(ReadBack(*line), c.point);
  }
}

template <typename T>
std::optional<PointLine> Optional(T value) {
  return std::optional<PointLine>(std::move(value));
}

TEST(FieldLimited, ReadPtsLine) {
  CheckReader(kPts, [](std::string_view l) { return Optional(ReadPtsLine(l)); });
}

TEST(FieldLimited, ReadCassLine) {
  CheckReader(kCass, [](std::string_view l) { return Optional(ReadCassLine(l)); });
}

TEST(FieldLimited, ReadSv300Line) {
  CheckReader(kSv300, [](std::string_view l) { return ReadSv300Line(l); });
}

TEST(FieldLimited, Sv300LineWithoutCommaFails) {
  EXPECT_FALSE(ReadSv300Line(""));
  EXPECT_FALSE(ReadSv300Line("P1"));
  EXPECT_FALSE(ReadSv300Line("1 P1 C1 1 2 3"));
}

TEST(FieldLimited, Writers) {
  const PointLine coded = LineOf({"P1", "C1", "1.5", "2.5", "3.5"});
  const PointLine plain = LineOf({"P1", "", "200.25", "100.5", "3"});
  EXPECT_EQ(Written(coded, kPtsLayout), "P1,2.5,1.5,3.5,C1");
  EXPECT_EQ(Written(plain, kPtsLayout), "P1,100.5,200.25,3,");  // no code: the line ends in a comma
  EXPECT_EQ(Written(coded, kSv300Layout), "P1,C1,1.5,2.5,3.5");
  EXPECT_EQ(Written(plain, kSv300Layout), "P1,,200.25,100.5,3");
  EXPECT_EQ(Written(coded, kCassLayout), "P1,C1,2.5,1.5,3.5");
  EXPECT_EQ(Written(plain, kCassLayout), "P1,,100.5,200.25,3");
}

// Within the readers' range and without blanks or commas inside a value,
// what a writer gives reads back as the same point.
TEST(FieldLimited, LinesReadBack) {
  const Fields points[] = {
      {"P1", "C1", "1.5", "2.5", "3.5"},
      {"ABCDEFGH", "TREE", "9999999.999", "-999999.999", "0.000"},
      {"K7", "", "10000000.00", "-1000000.00", "-0.500"},
      {"\xB5\xE3\xBA\xC5", "\xCA\xF7", "1", "2", "3"},
  };
  for (const Fields& p : points) {
    SCOPED_TRACE(::testing::PrintToString(p));
    const PointLine line = LineOf(p);
    EXPECT_EQ(ReadBack(ReadPtsLine(Written(line, kPtsLayout))), p);
    EXPECT_EQ(ReadBack(ReadCassLine(Written(line, kCassLayout))), p);
    const auto sv300 = ReadSv300Line("12," + Written(line, kSv300Layout));
    ASSERT_TRUE(sv300);
    EXPECT_EQ(ReadBack(*sv300), p);
  }
}

}  // namespace
}  // namespace raf
