// Writes store/cp936_table.inc, the tables of code page 936 that
// store/cp936.cc converts by, from the system's iconv "CP936" converter
// (glibc's table). Run once, on Linux with glibc, when the table is to be
// made again:
//
//   c++ -std=c++17 -O2 -o /tmp/gen_cp936_table tools/gen_cp936_table.cc
//   /tmp/gen_cp936_table > store/cp936_table.inc
//
// It asks iconv for every single byte 0x80..0xFF, every double-byte code
// (lead 0x81..0xFE, trail 0x40..0xFE) and every character of the Basic
// Multilingual Plane from U+0080 (the surrogates left out), and writes what
// each converts to, 0 where iconv refuses it. Decoding never gives more than
// one character, and never one beyond the Basic Multilingual Plane; the
// program stops when iconv says otherwise, since the tables could not hold it.
#include <gnu/libc-version.h>
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

iconv_t Open(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "iconv cannot convert from %s to %s\n", from, to);
    std::exit(1);
  }
  return cd;
}

// The whole of in converted, or false when iconv stops anywhere.
bool Convert(iconv_t cd, const std::string& in, std::string* out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[16];
  char* inp = const_cast<char*>(in.data());
  size_t inleft = in.size();
  char* outp = buffer;
  size_t outleft = sizeof buffer;
  if (iconv(cd, &inp, &inleft, &outp, &outleft) == static_cast<size_t>(-1) || inleft != 0) {
    return false;
  }
  if (iconv(cd, nullptr, nullptr, &outp, &outleft) == static_cast<size_t>(-1)) return false;
  out->assign(buffer, static_cast<size_t>(outp - buffer));
  return true;
}

// The one UTF-16 code unit (a character of the Basic Multilingual Plane)
// that bytes decode to, or 0 when they do not decode.
unsigned Decode(iconv_t to_utf16, const std::string& bytes) {
  std::string u;
  if (!Convert(to_utf16, bytes, &u)) return 0;
  if (u.size() != 2) {
    std::fprintf(stderr, "code %02X.. decodes to more than one UTF-16 unit\n",
                 static_cast<unsigned char>(bytes[0]));
    std::exit(1);
  }
  const unsigned c = static_cast<unsigned char>(u[0]) | static_cast<unsigned char>(u[1]) << 8;
  if (c >= 0xD800 && c <= 0xDFFF) {
    std::fprintf(stderr, "a code decodes beyond the Basic Multilingual Plane\n");
    std::exit(1);
  }
  return c;
}

void PrintRow(const std::vector<unsigned>& values, size_t from, size_t count) {
  std::printf("   ");
  for (size_t k = from; k < from + count; ++k) std::printf(" 0x%04X,", values[k]);
  std::printf("\n");
}

}  // namespace

int main() {
  iconv_t to_utf16 = Open("UTF-16LE", "CP936");
  iconv_t from_utf16 = Open("CP936", "UTF-16LE");

  std::printf(
      "// Code page 936 as glibc's iconv \"CP936\" converter has it (glibc %s),\n"
      "// written by tools/gen_cp936_table.cc; do not edit by hand. Made by\n"
      "//   c++ -std=c++17 -O2 -o /tmp/gen_cp936_table tools/gen_cp936_table.cc\n"
      "//   /tmp/gen_cp936_table > store/cp936_table.inc\n"
      "//\n"
      "// kCp936SingleByte: the character of each byte 0x80..0xFF on its own.\n"
      "// kCp936DoubleByte: the character of each code lead 0x81..0xFE, trail\n"
      "//   0x40..0xFE (0x7F included, never a character), row by lead.\n"
      "// kCp936EncodePage: for each 256 characters U+xx00..U+xxFF, the page of\n"
      "//   kCp936EncodeCodes that holds their codes (page 0 holds none).\n"
      "// kCp936EncodeCodes: a character's code, lead << 8 | trail, or the single\n"
      "//   byte; U+0000..U+007F are ASCII and not looked up.\n"
      "// 0 everywhere means no character, or no code.\n\n",
      gnu_get_libc_version());

  std::vector<unsigned> single(128);
  for (unsigned b = 0x80; b <= 0xFF; ++b) single[b - 0x80] = Decode(to_utf16, std::string(1, static_cast<char>(b)));
  std::printf("constexpr uint16_t kCp936SingleByte[128] = {\n");
  for (size_t row = 0; row < 128; row += 16) PrintRow(single, row, 16);
  std::printf("};\n\n");

  constexpr unsigned kTrails = 0xFE - 0x40 + 1;
  std::vector<unsigned> doubles;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      doubles.push_back(trail == 0x7F ? 0 : Decode(to_utf16, code));
    }
  }
  std::printf("constexpr uint16_t kCp936DoubleByte[126 * %u] = {\n", kTrails);
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    std::printf("    // %02X\n", lead);
    const size_t base = (lead - 0x81) * kTrails;
    for (size_t k = 0; k < kTrails; k += 16) PrintRow(doubles, base + k, k + 16 <= kTrails ? 16 : kTrails - k);
  }
  std::printf("};\n\n");

  std::vector<unsigned> codes(65536);
  for (unsigned cp = 0x80; cp <= 0xFFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string unit{static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8)};
    std::string bytes;
    if (!Convert(from_utf16, unit, &bytes)) continue;
    if (bytes.size() == 1) {
      codes[cp] = static_cast<unsigned char>(bytes[0]);
    } else if (bytes.size() == 2) {
      codes[cp] = static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]);
    } else {
      std::fprintf(stderr, "U+%04X encodes to %zu bytes\n", cp, bytes.size());
      return 1;
    }
  }
  std::vector<unsigned> page_of(256);
  std::vector<unsigned> pages(256, 0);  // page 0: no codes
  for (unsigned block = 0; block < 256; ++block) {
    bool any = false;
    for (unsigned k = 0; k < 256; ++k) any = any || codes[block * 256 + k] != 0;
    if (!any) continue;
    page_of[block] = static_cast<unsigned>(pages.size() / 256);
    pages.insert(pages.end(), codes.begin() + block * 256, codes.begin() + block * 256 + 256);
  }
  std::printf("constexpr uint8_t kCp936EncodePage[256] = {\n");
  for (size_t row = 0; row < 256; row += 16) {
    std::printf("   ");
    for (size_t k = row; k < row + 16; ++k) std::printf(" %u,", page_of[k]);
    std::printf("\n");
  }
  std::printf("};\n\n");
  std::printf("constexpr uint16_t kCp936EncodeCodes[%zu * 256] = {\n", pages.size() / 256);
  for (size_t page = 0; page < pages.size() / 256; ++page) {
    std::printf("    // page %zu\n", page);
    for (size_t k = 0; k < 256; k += 16) PrintRow(pages, page * 256 + k, 16);
  }
  std::printf("};\n");
  iconv_close(to_utf16);
  iconv_close(from_utf16);
  return 0;
}
