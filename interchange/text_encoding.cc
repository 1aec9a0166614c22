#include "interchange/text_encoding.h"

#include <cstdint>
#include <cstring>

namespace raf {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool NameIs(std::string_view text, std::string_view name) {
  if (text.size() != name.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (Lower(text[i]) != name[i]) return false;
  }
  return true;
}

// The length of the well-formed UTF-8 character at bytes[i], 0 when none
// starts there.
size_t Utf8Length(std::string_view bytes, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = at(i);
  if (lead < 0x80) return 1;
  size_t len = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + len > bytes.size()) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (size_t k = 2; k < len; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  }
  return len;
}

bool IsUtf8(std::string_view bytes, bool& multi_byte) {
  multi_byte = false;
  for (size_t i = 0; i < bytes.size();) {
    // Eight ASCII bytes at a time: most of a file is ASCII.
    uint64_t eight;
    if (i + sizeof eight <= bytes.size()) {
      std::memcpy(&eight, bytes.data() + i, sizeof eight);
      if ((eight & 0x8080808080808080u) == 0) {
        i += sizeof eight;
        continue;
      }
    }
    const size_t len = Utf8Length(bytes, i);
    if (len == 0) return false;
    multi_byte = multi_byte || len > 1;
    i += len;
  }
  return true;
}

// Valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF) that
// holds at least one character outside ASCII.
bool IsMultiByteUtf8(std::string_view bytes) {
  bool multi_byte = false;
  return IsUtf8(bytes, multi_byte) && multi_byte;
}

}  // namespace

std::optional<TextEncoding> ParseEncodingName(std::string_view text) {
  if (NameIs(text, "cp936") || NameIs(text, "gbk")) return TextEncoding::kCp936;
  if (NameIs(text, "utf-8") || NameIs(text, "utf8")) return TextEncoding::kUtf8;
  return std::nullopt;
}

bool StartsWithUtf8Bom(std::string_view bytes) {
  return bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
}

TextEncoding ReadingEncoding(std::string_view file_bytes, TextEncoding encoding) {
  if (encoding != TextEncoding::kRecognise) return encoding;
  return StartsWithUtf8Bom(file_bytes) || IsMultiByteUtf8(file_bytes) ? TextEncoding::kUtf8
                                                                      : TextEncoding::kCp936;
}

}  // namespace raf
