// The conversion of exchange files: UTF-8 recognised and turned into code
// page 936 on reading, code page 936 left as it is, and UTF-8 on writing.
#include "interchange/exchange_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/interchange/encoded_text.h"

namespace raf {
namespace {

using raftest::kGrinning;
using raftest::kHeadCp936;
using raftest::kHeadUtf8;
using raftest::kPointCp936;
using raftest::kPointUtf8;

TEST(ExchangeTextToCp936, Table) {
  struct Case {
    const char* what;
    std::string bytes;
    TextEncoding asked;
    TextEncoding found;
    std::string cp936;  // when failed_line is 0
    int failed_line;
  };
  const auto R = TextEncoding::kRecognise;
  const auto C = TextEncoding::kCp936;
  const auto U = TextEncoding::kUtf8;
  const Case cases[] = {
      {"a spreadsheet's UTF-8 CSV: BOM, CR LF, Chinese names",
       std::string(kUtf8Bom) + kHeadUtf8 + "\r\n" + kPointUtf8 + "\r\n", R, U,
       kHeadCp936 + "\r\n" + kPointCp936 + "\r\n", 0},
      {"UTF-8 without a BOM", kPointUtf8 + "\n", R, U, kPointCp936 + "\n", 0},
      {"BOM with ASCII only", std::string(kUtf8Bom) + "P1,1,2,3", R, U, "P1,1,2,3", 0},
      {"code page 936 text stays code page 936", kHeadCp936 + "\r\n" + kPointCp936, R, C,
       kHeadCp936 + "\r\n" + kPointCp936, 0},
      {"ASCII is code page 936, unchanged", "P1,1,2,3\r\n", R, C, "P1,1,2,3\r\n", 0},
      {"a name code page 936 cannot hold, on line 3",
       kHeadUtf8 + "\r\nP1,1,2,3\r\nP" + kGrinning + ",1,2,3\r\n", R, U, "", 3},
      {"lines counted at lone LF and lone CR too", "A\nB\rC" + kGrinning + "\r\n", R, U, "", 3},
      {"UTF-8 forced on code page 936 bytes", "P1\r\n" + kPointCp936, U, U, "", 2},
      {"code page 936 forced on UTF-8: bytes as they are", kPointUtf8, C, C, kPointUtf8, 0},
      // ASCII, looked at eight bytes at a time, passes unchanged in every
      // encoding; UTF-8 given reads it as UTF-8.
      {"ASCII, code page 936 given", "P1,1,2,3", C, C, "P1,1,2,3", 0},
      {"ASCII, UTF-8 given", "P1,1,2,3", U, U, "P1,1,2,3", 0},
      {"an empty text, recognised", "", R, C, "", 0},
      {"an empty text, UTF-8 given", "", U, U, "", 0},
      {"ASCII control bytes and DEL", std::string("A\x01\x1F\x7F\tB", 6), R, C,
       std::string("A\x01\x1F\x7F\tB", 6), 0},
      {"a code page 936 name after eight ASCII bytes", "ABCDEFGH" + kPointCp936, R, C,
       "ABCDEFGH" + kPointCp936, 0},
      {"a UTF-8 character after sixteen ASCII bytes", "ABCDEFGHIJKLMNOP" + kPointUtf8, R, U,
       "ABCDEFGHIJKLMNOP" + kPointCp936, 0},
      {"a byte no encoding reads, ninth", "ABCDEFGH\xFF", R, C, "ABCDEFGH\xFF", 0},
      {"the same byte with UTF-8 given", "ABCDEFGH\xFF", U, U, "", 1},
      {"the same byte last of seventeen", "ABCDEFGHIJKLMNOP\xFF", C, C,
       "ABCDEFGHIJKLMNOP\xFF", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ExchangeText text = ExchangeTextToCp936(c.bytes, c.asked);
    EXPECT_EQ(text.found, c.found);
    EXPECT_EQ(text.failed_line, c.failed_line);
    EXPECT_EQ(text.cp936, c.cp936);
  }
}

// Only ExchangeTextDecoder's decoders are known to pass ASCII unchanged,
// and read it as UTF-8 where UTF-8 is given, as each would decode it.
TEST(ExchangeTextDecoder, AsciiReadingIsWhatTheDecoderGivesOfAscii) {
  for (const TextEncoding encoding :
       {TextEncoding::kRecognise, TextEncoding::kCp936, TextEncoding::kUtf8}) {
    const TextDecoder decode = ExchangeTextDecoder(encoding);
    const std::optional<bool> utf8 = AsciiReading(decode);
    ASSERT_TRUE(utf8.has_value());
    const DecodedText decoded = decode("P12 A-7");
    EXPECT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.cp936, "P12 A-7");
    EXPECT_EQ(decoded.utf8, *utf8);
  }
  const TextDecoder other = [](std::string_view) { return DecodedText(); };
  EXPECT_FALSE(AsciiReading(other).has_value());
}

TEST(ExchangeTextFromCp936, Utf8WithOrWithoutBom) {
  EXPECT_EQ(ExchangeTextFromCp936(kPointCp936, TextEncoding::kUtf8, true),
            std::string(kUtf8Bom) + kPointUtf8);
  EXPECT_EQ(ExchangeTextFromCp936(kPointCp936, TextEncoding::kUtf8, false), kPointUtf8);
  EXPECT_EQ(ExchangeTextFromCp936(kPointCp936, TextEncoding::kCp936, true), kPointCp936);
}

}  // namespace
}  // namespace raf
