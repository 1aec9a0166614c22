#include "platform/exchange_text.h"

#include <cstdint>
#include <cstring>

#include "platform/cp936.h"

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

// The line (from 1) of the first character that does not convert, counting
// line ends as the readers do (CR LF, LF or CR).
int FirstFailingLine(std::string_view utf8) {
  int line = 1;
  size_t start = 0;
  for (size_t i = 0; i <= utf8.size(); ++i) {
    if (i < utf8.size() && utf8[i] != '\r' && utf8[i] != '\n') continue;
    if (!Utf8ToCp936(utf8.substr(start, i - start)).lossless) return line;
    if (i < utf8.size() && utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
    start = i + 1;
    ++line;
  }
  return line - 1;
}

}  // namespace

std::optional<TextEncoding> ParseEncodingName(std::string_view text) {
  if (NameIs(text, "cp936") || NameIs(text, "gbk")) return TextEncoding::kCp936;
  if (NameIs(text, "utf-8") || NameIs(text, "utf8")) return TextEncoding::kUtf8;
  return std::nullopt;
}

bool IsMultiByteUtf8(std::string_view bytes) {
  bool multi_byte = false;
  return IsUtf8(bytes, multi_byte) && multi_byte;
}

namespace {

// The encoding the bytes are read in: the one given, or the recognised one.
TextEncoding ReadEncoding(std::string_view file_bytes, TextEncoding encoding) {
  if (encoding != TextEncoding::kRecognise) return encoding;
  const bool bom = file_bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
  return bom || IsMultiByteUtf8(file_bytes) ? TextEncoding::kUtf8 : TextEncoding::kCp936;
}

// UTF-8 bytes, a byte-order mark first or not, as code page 936.
ExchangeText FromUtf8(std::string_view file_bytes) {
  ExchangeText result;
  result.found = TextEncoding::kUtf8;
  const bool bom = file_bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
  if (bom) file_bytes.remove_prefix(kUtf8Bom.size());
  TextConversion converted = Utf8ToCp936(file_bytes);
  if (!converted.lossless) {
    result.failed_line = FirstFailingLine(file_bytes);
    return result;
  }
  result.cp936 = std::move(converted.text);
  return result;
}

}  // namespace

ExchangeText ExchangeTextToCp936(std::string_view file_bytes, TextEncoding encoding) {
  if (ReadEncoding(file_bytes, encoding) == TextEncoding::kUtf8) return FromUtf8(file_bytes);
  ExchangeText result;
  result.cp936 = std::string(file_bytes);
  return result;
}

ExchangeText ExchangeTextToCp936(std::string&& file_bytes, TextEncoding encoding) {
  if (ReadEncoding(file_bytes, encoding) == TextEncoding::kUtf8) return FromUtf8(file_bytes);
  ExchangeText result;
  result.cp936 = std::move(file_bytes);
  return result;
}

std::string ExchangeTextFromCp936(std::string_view cp936, TextEncoding encoding, bool bom) {
  if (encoding != TextEncoding::kUtf8) return std::string(cp936);
  std::string text = bom ? std::string(kUtf8Bom) : std::string();
  text += Cp936ToUtf8(cp936).text;
  return text;
}

std::string ExchangeTextFailureMessage(const ExchangeText& text) {
  return "第" + std::to_string(text.failed_line) + "行含有代码页936无法表示的字符，无法导入！";
}

TextDecoder ExchangeTextDecoder(TextEncoding encoding) {
  return [encoding](std::string_view file_bytes) {
    ExchangeText text = ExchangeTextToCp936(file_bytes, encoding);
    DecodedText decoded;
    decoded.ok = text.ok();
    decoded.utf8 = text.found == TextEncoding::kUtf8;
    if (!decoded.ok) decoded.failure = ExchangeTextFailureMessage(text);
    decoded.cp936 = std::move(text.cp936);
    return decoded;
  };
}

}  // namespace raf
