#include "store/cp936.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace raf {
namespace {

#include "store/cp936_table.inc"

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD
constexpr unsigned kFirstLead = 0x81, kLastLead = 0xFE;
constexpr unsigned kFirstTrail = 0x40, kLastTrail = 0xFE;
constexpr unsigned kTrails = kLastTrail - kFirstTrail + 1;

bool IsAscii(unsigned char c) { return c < 0x80; }

// The character of the double-byte code lead, trail; 0 when it is none.
unsigned DoubleByteCharacter(unsigned char lead, unsigned char trail) {
  if (lead < kFirstLead || lead > kLastLead || trail < kFirstTrail || trail > kLastTrail) return 0;
  return kCp936DoubleByte[(lead - kFirstLead) * kTrails + (trail - kFirstTrail)];
}

// The code of a character from U+0080 up: lead << 8 | trail, the single
// byte, or 0 when code page 936 has none.
unsigned CodeOf(unsigned cp) {
  if (cp > 0xFFFF) return 0;
  return kCp936EncodeCodes[kCp936EncodePage[cp >> 8] * 256u + (cp & 0xFF)];
}

void AppendUtf8(unsigned cp, std::string& out) {
  if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Length of the well-formed UTF-8 character at the start of text; 0 when
// none starts there (a bad lead byte, a missing continuation byte, or a
// character cut off at the end), so that a bad byte is skipped on its own.
size_t WholeUtf8Length(std::string_view text) {
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  size_t len = 0;
  if (lead >= 0xC2 && lead <= 0xDF) len = 2;
  if (lead >= 0xE0 && lead <= 0xEF) len = 3;
  if (lead >= 0xF0 && lead <= 0xF4) len = 4;
  if (len == 0 || len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 0;
  }
  return len;
}

// The character of a whole UTF-8 sequence of len bytes (WholeUtf8Length);
// 0 when the sequence is no character's: longer than it needs to be (the
// shortest form is the only one), a surrogate, or beyond U+10FFFF. Such a
// sequence is skipped whole, as one character that cannot be held.
unsigned Utf8Character(std::string_view text, size_t len) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]) & 0x3Fu; };
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  if (len == 2) return (lead & 0x1Fu) << 6 | byte(1);
  if (len == 3) {
    const unsigned cp = (lead & 0x0Fu) << 12 | byte(1) << 6 | byte(2);
    return cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) ? 0 : cp;
  }
  const unsigned cp = (lead & 0x07u) << 18 | byte(1) << 12 | byte(2) << 6 | byte(3);
  return cp < 0x10000 || cp > 0x10FFFF ? 0 : cp;
}

// Copies each run of ASCII bytes whole and hands each other place to
// step(rest, out), which appends the conversion of the character at rest's
// start and returns how many bytes it took (at least 1). A code page 936
// trail byte may be ASCII (0x40..0x7E); step takes it along with its lead.
template <typename Step>
void WalkNonAscii(std::string_view in, std::string& out, Step step) {
  size_t i = 0;
  while (i < in.size()) {
    size_t j = i;
    while (j < in.size() && IsAscii(static_cast<unsigned char>(in[j]))) ++j;
    out.append(in.data() + i, j - i);
    i = j;
    if (i < in.size()) i += step(in.substr(i), out);
  }
}

// Text that is all ASCII is the same in both and needs no table at all.
// Looked at eight bytes at a time: a whole exchange file passes here.
bool AllAscii(std::string_view text) {
  size_t i = 0;
  for (uint64_t eight; i + sizeof eight <= text.size(); i += sizeof eight) {
    std::memcpy(&eight, text.data() + i, sizeof eight);
    if ((eight & 0x8080808080808080u) != 0) return false;
  }
  for (; i < text.size(); ++i) {
    if (!IsAscii(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

}  // namespace

bool IsAsciiText(std::string_view text) { return AllAscii(text); }

TextConversion Cp936ToUtf8(std::string_view cp936_bytes) {
  if (AllAscii(cp936_bytes)) return {std::string(cp936_bytes), true};
  TextConversion result;
  result.text.reserve(cp936_bytes.size() + cp936_bytes.size() / 2);
  WalkNonAscii(cp936_bytes, result.text, [&](std::string_view rest, std::string& out) -> size_t {
    const unsigned char c = static_cast<unsigned char>(rest[0]);
    if (rest.size() >= 2) {
      if (unsigned cp = DoubleByteCharacter(c, static_cast<unsigned char>(rest[1]))) {
        AppendUtf8(cp, out);
        return 2;
      }
    }
    // A lead byte without a trail it pairs with stands alone, and the byte
    // after it is read again as the start of a character.
    if (unsigned cp = kCp936SingleByte[c - 0x80]) {
      AppendUtf8(cp, out);
      return 1;
    }
    out += kReplacementUtf8;
    result.lossless = false;
    return 1;
  });
  return result;
}

// Invalid UTF-8 counts as a character code page 936 cannot hold.
TextConversion Utf8ToCp936(std::string_view utf8_text) {
  if (AllAscii(utf8_text)) return {std::string(utf8_text), true};
  TextConversion result;
  result.text.reserve(utf8_text.size());
  WalkNonAscii(utf8_text, result.text, [&](std::string_view rest, std::string& out) -> size_t {
    const size_t len = WholeUtf8Length(rest);
    const unsigned code = len == 0 ? 0 : CodeOf(Utf8Character(rest, len));
    if (code == 0) {
      out += '?';
      result.lossless = false;
      return len == 0 ? 1 : len;
    }
    if (code > 0xFF) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
    return len;
  });
  return result;
}

}  // namespace raf
