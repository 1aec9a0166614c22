#include "interchange/formats/csv.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/interchange/point_fields.h"

namespace raf {
namespace {

TEST(Csv, Writer) {
  EXPECT_EQ(Written(AppendCsvLine, LineOf({"P1", "", "1.5", "2.5", "0.000"})),
            "\"P1\",\"1.5\",\"2.5\",\"0.000\"");
  EXPECT_EQ(Written(AppendCsvLine, LineOf({"P1", "TREE", "1", "2", "3"})),
            "\"P1\",\"1\",\"2\",\"3\",\"TREE\"");
  EXPECT_EQ(Written(AppendCsvLine, LineOf({"P\"1", "A\"\"", "1", "2", "3"})),
            "\"P\"\"1\",\"1\",\"2\",\"3\",\"A\"\"\"\"\"");  // quotes inside are doubled
}

struct Case {
  std::string line;
  Fields point;
};
const Case kRead[] = {
    {"\"P 1\",\"1.5\",\"2.5\"", {"P 1", "", "1.5", "2.5", "0.000"}},
    {"P 1,1.5,2.5", {"P", "", "1", "1.5", "2.5"}},  // unquoted, a blank ends a field
    {"P1,1,2,3,TREE,MORE", {"P1", "TREE", "1", "2", "3"}},
    {"name,N,E,Z", {"name", "", "N", "E", "Z"}},      // a head line is a row like any other
    {"P1", {"P1", "", "0.000", "0.000", "0.000"}},
    {"", {"", "", "0.000", "0.000", "0.000"}},
    {"P1,,,", {"P1", "", "0.000", "0.000", "0.000"}},
    {"\" P1 \",\" 1 \",2,3", {"P1", "", "1", "2", "3"}},  // each field is trimmed
    {"\"a\"\"b\",1,2,3", {"a\"b", "", "1", "2", "3"}},
    {"\"a,b\",1,2,3", {"a,b", "", "1", "2", "3"}},
    {"P1,12345678.9,2,3", {"P1", "", "12345678.9", "2", "3"}},  // no range is checked here
    {"ABCDEFGHI,1,2,3", {"ABCDEFGH", "", "1", "2", "3"}},        // nine fit the field
};

TEST(Csv, Reader) {
  for (const Case& c : kRead) {
    SCOPED_TRACE(c.line);
    const auto line = ReadCsvLine(c.line);
    ASSERT_TRUE(line);
    EXPECT_EQ(ReadBack(*line), c.point);
  }
}

TEST(Csv, ValuesTooLongFail) {
  EXPECT_FALSE(ReadCsvLine("ABCDEFGHIJ,1,2,3"));           // name of 10
  EXPECT_FALSE(ReadCsvLine("P1,1,2,3,ABCDEFGHIJ"));        // code of 10
  EXPECT_FALSE(ReadCsvLine("P1,1234567890.123,2,3"));      // N of 14
  EXPECT_FALSE(ReadCsvLine("P1,1,1234567890.123,3"));
  EXPECT_FALSE(ReadCsvLine("P1,1,2,1234567890.123"));
  EXPECT_TRUE(ReadCsvLine("P1,123456789.12,2,3"));         // 12 still fit
}

TEST(Csv, EveryValueReadsBack) {
  const Fields points[] = {
      {"P1", "", "1.5", "2.5", "0.000"},
      {"A B", "C,D", "-0.500", "9999999.999", "-999999.999"},
      {"\"Q\"", "X\"Y", "1", "2", "3"},
      {"\"", "\"\"", "1", "2", "3"},
      {"\xB5\xE3\xBA\xC5", "\xCA\xF7", "1", "2", "3"},
  };
  for (const Fields& p : points) {
    SCOPED_TRACE(::testing::PrintToString(p));
    const auto line = ReadCsvLine(Written(AppendCsvLine, LineOf(p)));
    ASSERT_TRUE(line);
    EXPECT_EQ(ReadBack(*line), p);
  }
}

}  // namespace
}  // namespace raf
