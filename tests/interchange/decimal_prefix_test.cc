#include "interchange/decimal_prefix.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace raf {
namespace {

struct Case {
  std::string text;
  double value;
};

TEST(DecimalPrefix, Shapes) {
  const Case cases[] = {
      {"", 0},
      {"12.5", 12.5},
      {"-12.5", -12.5},
      {"+3", 3},
      {".25", 0.25},
      {"5.", 5},
      {"-.5", -0.5},
      {"1.2.3", 1.2},           // at most one point
      {"-", 0},
      {".", 0},
      {"+", 0},
      {"-.", 0},
      {" \t\n\v\f\r7", 7},      // leading white space is skipped
      {"1e3", 1000},
      {"1.5E-2", 0.015},
      {"2e+2x", 200},
      {"1e", 1},                // an exponent needs a digit
      {"1e+", 1},
      {"1ex", 1},
      {"12abc", 12},
      {"abc", 0},
      {"inf", 0},               // not the shape of a number
      {"-infinity", 0},
      {"nan", 0},
      {"0x10", 0},
      {"00012.50", 12.5},
      {"9999999.999", 9999999.999},
      {"-999999.999", -999999.999},
      {"1 2", 1},
      {"- 1", 0},
      {"1e-400", 0},            // too small for a double
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(DecimalPrefix(c.text), c.value);
  }
}

TEST(DecimalPrefix, TooLargeIsInfinite) {
  EXPECT_EQ(DecimalPrefix("1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(DecimalPrefix("-1e400"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(DecimalPrefix("1" + std::string(400, '0')), std::numeric_limits<double>::infinity());
  EXPECT_EQ(DecimalPrefix("0.0000001e-400"), 0.0);
  EXPECT_EQ(DecimalPrefix("1e99999999999999999999"), std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace raf

namespace raf {
namespace {

TEST(DecimalPrefixLength, EndsWhereTheNumberEnds) {
  struct Case {
    const char* text;
    size_t length;
  };
  const Case kCases[] = {
      {"12.5", 4},  {" -1.5e3x", 7}, {"1.2.3", 3}, {"2.5E+02", 7}, {"1e", 1},
      {"1e+", 1},   {".5", 2},       {"abc", 0},   {"-", 0},       {"", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DecimalPrefixLength(c.text), c.length);
  }
}

}  // namespace
}  // namespace raf
