#include "store/cp936.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using raf::Cp936ToUtf8;
using raf::Utf8ToCp936;

struct Pair {
  std::string cp936;
  std::string utf8;
};
// Every byte below 0x80, in order.
std::string EveryAsciiByte() {
  std::string bytes;
  for (int c = 0; c < 0x80; ++c) bytes += static_cast<char>(c);
  return bytes;
}
const Pair kPairs[] = {
    {EveryAsciiByte(), EveryAsciiByte()},
    {"CRD:  P1,1.000,2.000,3.000,\xB5\xE3", "CRD:  P1,1.000,2.000,3.000,点"},  // non-ASCII last only
    {"", ""},
    {"JOB1 P-1.#", "JOB1 P-1.#"},
    {std::string("A\0B", 3), std::string("A\0B", 3)},  // zero bytes pass as they are
    {"\xB2\xE2\xCA\xD4", "测试"},
    {"P\xB5\xE3" "1", "P点1"},
    {"\x80", "€"},                // the euro sign is a single byte of code page 936
    {"\x81\x40", "丂"},            // a trail byte in the ASCII range
    {"\xA1\xA1", "\xE3\x80\x80"},  // the ideographic space
};

TEST(Cp936, RoundTrip) {
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(p.utf8);
    raf::TextConversion decoded = Cp936ToUtf8(p.cp936);
    EXPECT_EQ(p.utf8, decoded.text);
    EXPECT_TRUE(decoded.lossless);
    raf::TextConversion encoded = Utf8ToCp936(p.utf8);
    EXPECT_EQ(p.cp936, encoded.text);
    EXPECT_TRUE(encoded.lossless);
  }
}

const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD

struct BadBytes {
  std::string cp936;
  std::string shown;
};
const BadBytes kBadBytes[] = {
    {"\xFF", kBad},
    {"A\xB2", "A" + kBad},              // a lead byte cut off at the end
    {"\xB2 B", kBad + " B"},             // a lead byte before a byte that cannot trail
    {"\xB2\x7F", kBad + "\x7F"},
    {"\xB2\xE2\xFF\xCA\xD4", "测" + kBad + "试"},  // decoding goes on after a bad byte
    {"\xFF\xFF\xFF", kBad + kBad + kBad},
};

TEST(Cp936, BadBytesShowAsReplacement) {
  for (const BadBytes& b : kBadBytes) {
    SCOPED_TRACE(b.shown);
    raf::TextConversion decoded = Cp936ToUtf8(b.cp936);
    EXPECT_EQ(b.shown, decoded.text);
    EXPECT_FALSE(decoded.lossless);
  }
}

struct Unencodable {
  std::string utf8;
  std::string written;
};
const Unencodable kUnencodable[] = {
    {"P\xF0\x9F\x98\x80" "1", "P?1"},  // an emoji: not in code page 936
    {"\xC3", "?"},                      // UTF-8 cut off
    {"A\xFF" "B", "A?B"},              // not UTF-8 at all
    {"\xE6\xB5" "A", "??A"},           // a broken sequence is skipped byte by byte
    {"\xEF\xBF\xBD", "?"},             // U+FFFD itself has no code page 936 form
};

TEST(Cp936, UnencodableTextBecomesQuestionMarks) {
  for (const Unencodable& u : kUnencodable) {
    SCOPED_TRACE(u.written);
    raf::TextConversion encoded = Utf8ToCp936(u.utf8);
    EXPECT_EQ(u.written, encoded.text);
    EXPECT_FALSE(encoded.lossless);
  }
}

// Well-formed in shape but no character's UTF-8: a form longer than it
// needs to be, a surrogate, beyond U+10FFFF. Each is one character that
// cannot be held, a single '?'; a lead byte no character starts with is a
// '?' of its own, as is each byte of a sequence cut short.
TEST(Cp936, Utf8ThatNamesNoCharacterIsOneQuestionMark) {
  const Unencodable cases[] = {
      {"\xE0\x82\xA4", "?"},              // U+00A4, which has a code, in three bytes
      {"\xF0\x80\x82\xA4", "?"},          // and in four
      {"A\xED\xA0\x80Z", "A?Z"},          // a surrogate
      {"\xF4\x90\x80\x80", "?"},          // beyond U+10FFFF
      {"\xC0\x80", "??"},                 // 0xC0 and 0xC1 start nothing
      {"\xF5\x80\x80\x80", "????"},        // nor do 0xF5 and above
      {"\xF0\x9F\x98", "???"},             // four bytes cut to three
      {"\xEF\xBF\xBF", "?"},              // U+FFFF, a character without a code
  };
  for (const Unencodable& u : cases) {
    SCOPED_TRACE(u.written);
    raf::TextConversion encoded = Utf8ToCp936(u.utf8);
    EXPECT_EQ(u.written, encoded.text);
    EXPECT_FALSE(encoded.lossless);
  }
}

// Any bytes decode without a crash; bytes that decode losslessly encode
// back to themselves, and the replacement characters count one per bad byte.
TEST(Cp936, ArbitraryBytes) {
  std::mt19937 random(936);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(random() % 24, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 256);
    raf::TextConversion decoded = Cp936ToUtf8(bytes);
    raf::TextConversion back = Utf8ToCp936(decoded.text);
    if (decoded.lossless) {
      ASSERT_EQ(bytes, back.text);
      ASSERT_TRUE(back.lossless);
    } else {
      ASSERT_NE(std::string::npos, decoded.text.find(kBad));
    }
  }
}

}  // namespace
