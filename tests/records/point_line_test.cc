#include "records/point_line.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/interchange/point_fields.h"

namespace raf {
namespace {

TEST(PointLine, BuildsFixedWidthFields) {
  const auto line = MakePointLine("P1", "", "100.000", "200.000", "10.000");
  ASSERT_TRUE(line);
  EXPECT_EQ(*line, "P1" + std::string(16, ' ') + "100.000" + std::string(5, ' ') + "200.000" +
                       std::string(5, ' ') + "10.000" + std::string(6, ' '));
  EXPECT_EQ(line->size(), 54u);
  EXPECT_EQ(ReadBack(*line), (Fields{"P1", "", "100.000", "200.000", "10.000"}));
}

TEST(PointLine, EveryFieldInItsColumns) {
  const auto line = MakePointLine("NAME", "CODE", "1", "2", "3");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->substr(0, 9), "NAME     ");
  EXPECT_EQ(line->substr(9, 9), "CODE     ");
  EXPECT_EQ(line->substr(18, 12), "1           ");
  EXPECT_EQ(line->substr(30, 12), "2           ");
  EXPECT_EQ(line->substr(42, 12), "3           ");
}

struct WidthCase {
  int field;  // 0 name, 1 code, 2 N, 3 E, 4 Z
  std::string value;
  bool accepted;
  std::string read_back;
};
const WidthCase kWidths[] = {
    {0, "ABCDEFGH", true, "ABCDEFGH"},
    {0, "ABCDEFGHI", true, "ABCDEFGH"},  // the ninth column is never read back
    {0, "ABCDEFGHIJ", false, ""},
    {1, "ABCDEFGHI", true, "ABCDEFGH"},
    {1, "ABCDEFGHIJ", false, ""},
    {2, "1000000.000", true, "1000000.000"},
    {2, "10000000.000", true, "10000000.00"},
    {2, "100000000.000", false, ""},
    {3, "10000000.000", true, "10000000.00"},
    {3, "100000000.000", false, ""},
    {4, "10000000.000", true, "10000000.00"},
    {4, "100000000.000", false, ""},
    {0, "", true, ""},
    {0, "A B", true, "A B"},      // a blank inside stays
    {0, "  AB", true, "AB"},      // blanks at the ends of a slice go
    {0, "\xB5\xE3\xBA\xC5", true, "\xB5\xE3\xBA\xC5"},  // code page 936 bytes pass
};

TEST(PointLine, FieldWidths) {
  for (const WidthCase& c : kWidths) {
    SCOPED_TRACE(c.value);
    std::string v[5] = {"", "", "", "", ""};
    v[c.field] = c.value;
    const auto line = MakePointLine(v[0], v[1], v[2], v[3], v[4]);
    ASSERT_EQ(line.has_value(), c.accepted);
    if (!line) continue;
    const Fields f = ReadBack(*line);
    const std::string got[5] = {f.name, f.code, f.n, f.e, f.z};
    EXPECT_EQ(got[c.field], c.read_back);
  }
}

TEST(PointLine, ShortTextsReadAsEmptyColumns) {
  const std::string eighteen = "ABCDEFGH CODE1234 ";
  ASSERT_EQ(eighteen.size(), 18u);
  EXPECT_EQ(ReadBack(eighteen), (Fields{"ABCDEFGH", "CODE1234", "", "", ""}));
  EXPECT_EQ(ReadBack(eighteen + "123"), (Fields{"ABCDEFGH", "CODE1234", "123", "", ""}));
  EXPECT_EQ(ReadBack(""), (Fields{}));
}

TEST(PointLine, TrimText) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {" \t\r\nA B\x01\x1F ", "A B"},
      {std::string("\0A\0", 3), "A"},  // NUL is a control character too
      {"\x7F" "A", "\x7F" "A"},        // 127 is above 32 and stays
      {" \xB5\xE3 ", "\xB5\xE3"},
      {"\xA0", "\xA0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(TrimText(c.in), c.out);
  }
}

}  // namespace
}  // namespace raf
