// Every double-byte code of code page 936 decodes, and every character of
// the Basic Multilingual Plane encodes, the same on every system. The
// conversion is the table of store/cp936_table.inc; it is held to digests
// taken from glibc's table: one for each lead byte of the decoded text, one
// for each 256 characters of the encoded bytes, so a difference names where
// it is. Every code that decodes losslessly also encodes back to itself.
// RAF_PRINT_CP936_DIGESTS=1 prints the digests of this build.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/cp936.h"
#include "tests/store/bmp_utf8.h"

namespace {

constexpr int kFirstLead = 0x81, kLastLead = 0xFE;

// FNV-1a.
struct Digest {
  uint64_t h = 1469598103934665603ull;
  void operator()(unsigned char c) {
    h ^= c;
    h *= 1099511628211ull;
  }
};

// Over each code's decoded text and whether it was lossless.
uint64_t LeadDigest(int lead, int* lossless_codes, std::string* round_trip_failures) {
  Digest mix;
  for (int trail = 0x40; trail <= 0xFE; ++trail) {
    if (trail == 0x7F) continue;
    const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
    const raf::TextConversion decoded = raf::Cp936ToUtf8(code);
    for (char c : decoded.text) mix(static_cast<unsigned char>(c));
    mix(decoded.lossless ? 1 : 0);
    mix(0xFF);  // between codes
    if (decoded.lossless) {
      ++*lossless_codes;
      const raf::TextConversion back = raf::Utf8ToCp936(decoded.text);
      if (back.text != code || !back.lossless) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X%02X ", lead, trail);
        *round_trip_failures += hex;
      }
    }
  }
  return mix.h;
}

using raftest::Utf8Of;

// Over the encoded bytes of the characters block * 256 .. block * 256 + 255
// (the surrogates, which are no characters, left out) and whether each was
// lossless.
uint64_t BlockDigest(unsigned block) {
  Digest mix;
  for (unsigned cp = block * 256; cp < block * 256 + 256; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const raf::TextConversion encoded = raf::Utf8ToCp936(Utf8Of(cp));
    for (char c : encoded.text) mix(static_cast<unsigned char>(c));
    mix(encoded.lossless ? 1 : 0);
    mix(0xFF);
  }
  return mix.h;
}

// From glibc's CP936 table, lead bytes 0x81 to 0xFE in order.
const uint64_t kDigests[] = {
#include "tests/store/cp936_digests.inc"
};
static_assert(sizeof kDigests / sizeof kDigests[0] == kLastLead - kFirstLead + 1);

// From glibc's CP936 table, blocks U+0000.. to U+FF00.. in order.
const uint64_t kBlockDigests[] = {
#include "tests/store/cp936_encode_digests.inc"
};
static_assert(sizeof kBlockDigests / sizeof kBlockDigests[0] == 256);

TEST(Cp936Table, EveryDoubleByteCodeDecodesAsGlibcDoesAndEncodesBack) {
  const bool print = std::getenv("RAF_PRINT_CP936_DIGESTS") != nullptr;
  int lossless_codes = 0;
  for (int lead = kFirstLead; lead <= kLastLead; ++lead) {
    std::string round_trip_failures;
    const uint64_t digest = LeadDigest(lead, &lossless_codes, &round_trip_failures);
    if (print) std::printf("    0x%016llxull,  // %02X\n", static_cast<unsigned long long>(digest), lead);
    EXPECT_EQ(kDigests[lead - kFirstLead], digest) << "lead byte " << std::hex << lead;
    EXPECT_EQ("", round_trip_failures) << "codes that do not encode back";
  }
  // Code page 936 assigns about 21900 double-byte codes (user-defined ones
  // included): a loose check that decoding worked at all.
  EXPECT_GT(lossless_codes, 21000);
}

TEST(Cp936Table, EveryCharacterOfTheBasicPlaneEncodesAsGlibcDoes) {
  const bool print = std::getenv("RAF_PRINT_CP936_DIGESTS") != nullptr;
  for (unsigned block = 0; block < 256; ++block) {
    const uint64_t digest = BlockDigest(block);
    if (print) std::printf("    0x%016llxull,  // U+%02X00\n", static_cast<unsigned long long>(digest), block);
    EXPECT_EQ(kBlockDigests[block], digest) << "characters U+" << std::hex << block * 256;
  }
}

}  // namespace
