// The encoding of exchange files: UTF-8 recognised and turned into code
// page 936 on reading, code page 936 left as it is, and UTF-8 on writing.
#include "platform/exchange_text.h"

#include <gtest/gtest.h>

#include <string>

namespace raf {
namespace {

// 点号 and 点1 in both encodings.
const std::string kHeadUtf8 = "\xE7\x82\xB9\xE5\x8F\xB7,N,E,Z";
const std::string kHeadCp936 = "\xB5\xE3\xBA\xC5,N,E,Z";
// The literal is split because a hex escape takes in all hex digits that follow: joined, the "1"
// of the name would become part of \xB9.
const std::string kPointUtf8 =
    "\xE7\x82\xB9"
    "1,100.5,200.5,3";
// Split for the same reason: the "1" would otherwise extend \xE3.
const std::string kPointCp936 =
    "\xB5\xE3"
    "1,100.5,200.5,3";
const std::string kGrinning = "\xF0\x9F\x98\x80";  // U+1F600, not in code page 936

TEST(ExchangeTextToCp936, Table) {
  struct Case {
    const char* what;
    std::string bytes;
    TextEncoding asked;
    TextEncoding found;
    // Stays empty when a line fails: no partly converted text is handed out.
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The encoding found is checked for failed conversions too, so a caller can tell which
    // encoding the failing line was read as.
    const ExchangeText text = ExchangeTextToCp936(c.bytes, c.asked);
    EXPECT_EQ(text.found, c.found);
    EXPECT_EQ(text.failed_line, c.failed_line);
    EXPECT_EQ(text.cp936, c.cp936);
  }
}

// Plain ASCII gives false although it is valid UTF-8, since it reads the same in both encodings
// and so says nothing about which one was meant. One bad sequence anywhere is enough for false,
// even after a good character.
TEST(IsMultiByteUtf8, StrictUtf8WithAMultiByteCharacter) {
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
  for (const Case& c : cases) EXPECT_EQ(IsMultiByteUtf8(c.bytes), c.utf8) << c.bytes;
}

TEST(ExchangeTextFromCp936, Utf8WithOrWithoutBom) {
  EXPECT_EQ(ExchangeTextFromCp936(kPointCp936, TextEncoding::kUtf8, true),
            std::string(kUtf8Bom) + kPointUtf8);
  EXPECT_EQ(ExchangeTextFromCp936(kPointCp936, TextEncoding::kUtf8, false), kPointUtf8);
  // The last argument asks for a BOM, which has no place in code page 936, so here it changes
  // nothing.
  EXPECT_EQ(ExchangeTextFromCp936(kPointCp936, TextEncoding::kCp936, true), kPointCp936);
}

TEST(ParseEncodingName, Names) {
  EXPECT_EQ(ParseEncodingName("CP936"), TextEncoding::kCp936);
  EXPECT_EQ(ParseEncodingName("gbk"), TextEncoding::kCp936);
  EXPECT_EQ(ParseEncodingName("UTF-8"), TextEncoding::kUtf8);
  EXPECT_EQ(ParseEncodingName("utf8"), TextEncoding::kUtf8);
  // An unknown name and an empty one give no value rather than a default encoding, so the caller
  // can tell them from a real choice.
  EXPECT_EQ(ParseEncodingName("latin1"), std::nullopt);
  EXPECT_EQ(ParseEncodingName(""), std::nullopt);
}

}  // namespace
}  // namespace raf
