// The code page 936 table of store/cp936.h against the system's own
// converter, code by code: every single byte 0x80..0xFF and every
// double-byte code (lead 0x81..0xFE, trail 0x40..0xFE) decodes to what the
// system decodes it to, and is refused where the system refuses it; every
// character of the Basic Multilingual Plane from U+0080 (the surrogates
// left out) encodes to the system's bytes, and is refused where the system
// has no code for it. On Linux the system's converter is glibc's iconv
// "CP936"; on Windows (and under Wine) it is the Windows API's code page
// 936, whose user-defined codes (the private use area, where glibc has no
// character) count as refused, as they do for the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "store/cp936.h"
#include "tests/store/bmp_utf8.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

using raftest::Utf8Of;

#ifdef _WIN32

bool IsPrivateUse(wchar_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// The system's UTF-8 for bytes, or nothing when it refuses them.
std::optional<std::string> SystemDecode(const std::string& bytes) {
  wchar_t wide[4];
  const int n = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes.data(),
                                    static_cast<int>(bytes.size()), wide, 4);
  if (n <= 0 || (n == 1 && IsPrivateUse(wide[0]))) return std::nullopt;
  char utf8[16];
  const int m = WideCharToMultiByte(CP_UTF8, 0, wide, n, utf8, sizeof utf8, nullptr, nullptr);
  if (m <= 0) return std::nullopt;
  return std::string(utf8, static_cast<size_t>(m));
}

// The system's code page 936 bytes for a character, or nothing.
std::optional<std::string> SystemEncode(unsigned cp) {
  if (IsPrivateUse(static_cast<wchar_t>(cp))) return std::nullopt;
  const wchar_t wide = static_cast<wchar_t>(cp);
  char bytes[8];
  BOOL used_default = FALSE;
  const int m = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, sizeof bytes,
                                    nullptr, &used_default);
  if (m <= 0 || used_default) return std::nullopt;
  return std::string(bytes, static_cast<size_t>(m));
}

#else

// The whole of in through iconv from one encoding to the other, or nothing
// when iconv stops anywhere.
std::optional<std::string> Convert(const char* to, const char* from, const std::string& in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv cannot convert from " << from << " to " << to;
    return std::nullopt;
  }
  char buffer[16];
  char* inp = const_cast<char*>(in.data());
  size_t inleft = in.size();
  char* outp = buffer;
  size_t outleft = sizeof buffer;
  const bool whole = iconv(cd, &inp, &inleft, &outp, &outleft) != static_cast<size_t>(-1) && inleft == 0;
  iconv_close(cd);
  if (!whole) return std::nullopt;
  return std::string(buffer, static_cast<size_t>(outp - buffer));
}

std::optional<std::string> SystemDecode(const std::string& bytes) {
  return Convert("UTF-8", "CP936", bytes);
}
std::optional<std::string> SystemEncode(unsigned cp) { return Convert("CP936", "UTF-8", Utf8Of(cp)); }

#endif

std::string Hex(const std::string& bytes) {
  std::string hex;
  for (char c : bytes) {
    char two[4];
    std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(c));
    hex += two;
  }
  return hex;
}

// Appends a difference to the list (the first few only, so a broken table
// names where it is without a flood).
void Note(std::string* differences, int* count, const std::string& what) {
  if (++*count <= 20) *differences += what + "\n";
}

TEST(Cp936System, EveryCodeDecodesAsTheSystemDecodesIt) {
  std::string differences;
  int count = 0, compared = 0, characters = 0;
  auto compare = [&](const std::string& code) {
    ++compared;
    const std::optional<std::string> system = SystemDecode(code);
    const raf::TextConversion table = raf::Cp936ToUtf8(code);
    if (system) ++characters;
    if (system ? !(table.lossless && table.text == *system) : table.lossless) {
      Note(&differences, &count,
           Hex(code) + ": system " + (system ? Hex(*system) : "refuses") + ", table " +
               (table.lossless ? Hex(table.text) : "refuses"));
    }
  };
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte) compare(std::string(1, static_cast<char>(byte)));
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      compare(std::string{static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  EXPECT_EQ(count, 0) << differences;
  EXPECT_EQ(compared, 128 + 126 * 191);
  // Code page 936 holds about 21900 characters: the system converter did work.
  EXPECT_GT(characters, 21000);
}

TEST(Cp936System, EveryCharacterOfTheBasicPlaneEncodesAsTheSystemEncodesIt) {
  std::string differences;
  int count = 0, characters = 0;
  for (unsigned cp = 0x80; cp <= 0xFFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::optional<std::string> system = SystemEncode(cp);
    const raf::TextConversion table = raf::Utf8ToCp936(Utf8Of(cp));
    if (system) ++characters;
    if (system ? !(table.lossless && table.text == *system) : table.lossless) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", cp);
      Note(&differences, &count,
           std::string(name) + ": system " + (system ? Hex(*system) : "refuses") + ", table " +
               (table.lossless ? Hex(table.text) : "refuses"));
    }
  }
  EXPECT_EQ(count, 0) << differences;
  EXPECT_GT(characters, 21000);
}

}  // namespace
