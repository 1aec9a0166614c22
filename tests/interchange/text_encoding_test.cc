// Which encoding an exchange file is in: the names the user gives, strict
// UTF-8 with a character outside ASCII, and what a file is read as.
#include "interchange/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/interchange/encoded_text.h"

namespace raf {
namespace {

using raftest::kGrinning;
using raftest::kPointCp936;
using raftest::kPointUtf8;

// Without a byte-order mark, recognition takes UTF-8 only when it is strict
// and holds a character outside ASCII.
TEST(ReadingEncoding, StrictUtf8WithAMultiByteCharacter) {
  struct Case {
    std::string bytes;
    bool utf8;
  };
  const Case cases[] = {
      {kPointUtf8, true},
      {kGrinning, true},
      {"P1,1,2,3", false},              // ASCII alone
      {kPointCp936, false},             // B5 cannot lead
      {"\xC0\x80", false},              // overlong NUL
      {"\xE0\x80\x80", false},          // overlong
      {"\xED\xA0\x80", false},          // a surrogate
      {"\xF4\x90\x80\x80", false},      // past U+10FFFF
      {"\xE7\x82", false},              // cut off at the end
      {"\xE7\x82\xB9\xB5\xE3", false},  // good, then code page 936
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadingEncoding(c.bytes, TextEncoding::kRecognise) == TextEncoding::kUtf8, c.utf8)
        << c.bytes;
  }
}

TEST(ParseEncodingName, Names) {
  EXPECT_EQ(ParseEncodingName("CP936"), TextEncoding::kCp936);
  EXPECT_EQ(ParseEncodingName("gbk"), TextEncoding::kCp936);
  EXPECT_EQ(ParseEncodingName("UTF-8"), TextEncoding::kUtf8);
  EXPECT_EQ(ParseEncodingName("utf8"), TextEncoding::kUtf8);
  EXPECT_EQ(ParseEncodingName("latin1"), std::nullopt);
  EXPECT_EQ(ParseEncodingName(""), std::nullopt);
}

// A byte-order mark or a multi-byte UTF-8 character makes UTF-8; anything
// else (ASCII, code page 936, UTF-8 cut off) is code page 936; an encoding
// given is taken as it is.
TEST(ReadingEncoding, RecognisedOrGiven) {
  struct Case {
    const char* what;
    std::string bytes;
    TextEncoding asked;
    TextEncoding read;
  };
  const auto R = TextEncoding::kRecognise;
  const auto C = TextEncoding::kCp936;
  const auto U = TextEncoding::kUtf8;
  const Case cases[] = {
      {"a byte-order mark, ASCII after it", std::string(kUtf8Bom) + "P1,1,2,3", R, U},
      {"UTF-8 without a mark", kPointUtf8, R, U},
      {"code page 936", kPointCp936, R, C},
      {"ASCII alone", "P1,1,2,3\r\n", R, C},
      {"nothing at all", "", R, C},
      {"a mark cut short", "\xEF\xBB", R, C},
      {"code page 936 given for UTF-8", kPointUtf8, C, C},
      {"UTF-8 given for code page 936", kPointCp936, U, U},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadingEncoding(c.bytes, c.asked), c.read);
    EXPECT_EQ(StartsWithUtf8Bom(c.bytes), c.bytes.rfind(kUtf8Bom, 0) == 0);
  }
}

}  // namespace
}  // namespace raf
