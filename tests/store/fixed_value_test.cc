// FixedValue: image form, both text forms and the instrument's parser.
#include "store/fixed_value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace raf {
namespace {

struct TextCase { FixedValue value; const char* text; const char* aligned; };
const TextCase kTexts[] = {
    {{12, 345}, "12.345", "     12.345"},
    {{-12, -345}, "-12.345", "    -12.345"},
    {{-12, 345}, "-12.345", "    -12.345"},  // the thousandths' sign is not shown
    {{0, -500}, "-0.500", "     -0.500"},
    {{0, 500}, "0.500", "      0.500"},
    {{0, 0}, "0.000", "      0.000"},
    {{5, 7}, "5.007", "      5.007"},
    {{9999999, 999}, "9999999.999", "9999999.999"},
    {{-999999, -999}, "-999999.999", "-999999.999"},
    {{0, -1}, "-0.001", "     -0.001"},
    // Out of the text range (a damaged image): longer, never cut or garbled.
    {{12345678, 0}, "12345678.000", "12345678.000"},
    {{INT32_MIN, INT16_MIN}, "-2147483648.32768", "-2147483648.32768"},
};

TEST(FixedValue, Texts) {
  for (const TextCase& c : kTexts) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, FixedText(c.value));
    EXPECT_EQ(c.aligned, FixedTextAligned(c.value));
    std::string appended = ",";
    AppendFixedText(appended, c.value);
    AppendFixedTextAligned(appended, c.value);
    EXPECT_EQ(std::string(",") + c.text + c.aligned, appended);
  }
}

struct ParseCase { const char* text; int32_t whole; int16_t thousandths; };
const ParseCase kParse[] = {
    {"12.5", 12, 500},
    {"-12.345", -12, -345},
    {"-0.5", 0, -500},
    {".25", 0, 250},
    {"7", 7, 0},
    {"1.23456", 1, 234},  // digits after the third are dropped, not rounded
    {"1.9999", 1, 999},
    {"1.2.3", 1, 230},    // the second point is skipped like any non-digit
    {"", 0, 0},
    {"-", 0, 0},
    {"9999999.999", 9999999, 999},
    {"-999999.999", -999999, -999},
    {" -12.5", -12, 500},  // the thousandths' sign comes from the first character
    {"12345678.9", 1234567, 890},  // seven characters at most before the point
    {"+3.1", 3, 100},
    {"abc", 0, 0},
    {"1a.b2", 1, 200},
    {"-.5", 0, -500},
};

TEST(FixedValue, ParseFixed) {
  for (const ParseCase& c : kParse) {
    SCOPED_TRACE(c.text);
    const FixedValue v = ParseFixed(c.text);
    EXPECT_EQ(c.whole, v.whole);
    EXPECT_EQ(c.thousandths, v.thousandths);
  }
}

// ParsePlainFixed takes plain decimals only, and on those gives what
// ParseFixed gives: every shape around them (sign, 0 to 9 characters before
// the point, no point or one with 0 to 5 digits after, then nothing or other
// text), each with digits that reach the edges.
TEST(FixedValue, ParsePlainFixedIsParseFixedOnPlainDecimals) {
  const std::string signs[] = {"", "+", "-"};
  const std::string tails[] = {"", "x", " ", ".", "e3", std::string(1, '\0')};
  const std::string digit_sets[] = {"9999999999", "0000000000", "1234567890", "5000000001"};
  // A long run of digits is no plain decimal, and reading it must not overflow.
  EXPECT_FALSE(ParsePlainFixed("25746138838"));
  EXPECT_FALSE(ParsePlainFixed("-99999999999999999999.5"));
  for (const std::string& sign : signs) {
    for (size_t whole = 0; whole <= 9; ++whole) {
      for (int point = -1; point <= 5; ++point) {  // -1: no point
        for (const std::string& digits : digit_sets) {
          for (const std::string& tail : tails) {
            std::string text = sign + digits.substr(0, whole);
            if (point >= 0) text += "." + digits.substr(whole % 4, static_cast<size_t>(point));
            text += tail;
            SCOPED_TRACE(text);
            // A tail "." after no point is the point itself.
            const bool plain_tail = tail.empty() || (tail == "." && point < 0);
            const bool shape = plain_tail && sign.size() + whole <= 7 && point <= 3 &&
                               whole + static_cast<size_t>(std::max(point, 0)) > 0;
            const std::optional<FixedValue> fast = ParsePlainFixed(text);
            ASSERT_EQ(shape, fast.has_value());
            if (fast) {
              EXPECT_EQ(ParseFixed(text), *fast);
            }
          }
        }
      }
    }
  }
}

TEST(FixedValue, ParseThenTextGivesTheNormalForm) {
  const std::pair<const char*, const char*> kCases[] = {
      {"-0.5", "-0.500"}, {"7", "7.000"}, {"12.5", "12.500"}, {"-12.345", "-12.345"},
      {"9999999.999", "9999999.999"}, {"-999999.999", "-999999.999"}, {"0.001", "0.001"},
  };
  for (const auto& [in, out] : kCases) EXPECT_EQ(out, FixedText(ParseFixed(in))) << in;
}

TEST(FixedValue, ImageForm) {
  struct Case { FixedValue value; uint8_t bytes[6]; };
  const Case kCases[] = {
      {{12, 345}, {0, 0, 0, 12, 0x01, 0x59}},
      {{-12, -345}, {0xFF, 0xFF, 0xFF, 0xF4, 0xFE, 0xA7}},
      {{0, -500}, {0, 0, 0, 0, 0xFE, 0x0C}},
      {{1234, 500}, {0, 0, 0x04, 0xD2, 0x01, 0xF4}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(FixedText(c.value));
    uint8_t out[6];
    WriteFixed(c.value, out);
    EXPECT_EQ(0, std::memcmp(c.bytes, out, 6));
    EXPECT_EQ(c.value, ReadFixed(c.bytes));
  }
}

}  // namespace
}  // namespace raf
