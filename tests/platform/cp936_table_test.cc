// Every double-byte code of code page 936 decodes the same on every system.
// On Linux the conversion is glibc's iconv, on Windows the system's code
// page 936; both are held to one digest of the decoded text for each lead
// byte (taken from glibc's table), so a code that decodes differently names
// its lead byte. Every code that decodes losslessly also encodes back to
// itself. RAF_PRINT_CP936_DIGESTS=1 prints the table of this system.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/cp936.h"

namespace {

constexpr int kFirstLead = 0x81, kLastLead = 0xFE;

// FNV-1a over each code's decoded text and whether it was lossless.
uint64_t LeadDigest(int lead, int* lossless_codes, std::string* round_trip_failures) {
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](unsigned char c) {
    h ^= c;
    h *= 1099511628211ull;
  };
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
  return h;
}

// From glibc's CP936 table, lead bytes 0x81 to 0xFE in order.
const uint64_t kDigests[] = {
#include "tests/platform/cp936_digests.inc"
};
static_assert(sizeof kDigests / sizeof kDigests[0] == kLastLead - kFirstLead + 1);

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

}  // namespace
