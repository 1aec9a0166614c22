#include "interchange/exchange_text.h"

#include <utility>

#include "store/cp936.h"

namespace raf {
namespace {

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

// UTF-8 bytes, a byte-order mark first or not, as code page 936.
ExchangeText FromUtf8(std::string_view file_bytes) {
  ExchangeText result;
  result.found = TextEncoding::kUtf8;
  if (StartsWithUtf8Bom(file_bytes)) file_bytes.remove_prefix(kUtf8Bom.size());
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
  // ASCII passes unchanged in every encoding; it is read as UTF-8 only
  // where UTF-8 is given (no mark, no multi-byte character to recognise).
  if (IsAsciiText(file_bytes)) {
    ExchangeText result;
    result.found = encoding == TextEncoding::kUtf8 ? TextEncoding::kUtf8 : TextEncoding::kCp936;
    result.cp936 = std::string(file_bytes);
    return result;
  }
  if (ReadingEncoding(file_bytes, encoding) == TextEncoding::kUtf8) return FromUtf8(file_bytes);
  ExchangeText result;
  result.cp936 = std::string(file_bytes);
  return result;
}

std::string ExchangeTextFromCp936(std::string_view cp936, TextEncoding encoding, bool bom) {
  if (encoding != TextEncoding::kUtf8) return std::string(cp936);
  std::string text = bom ? std::string(kUtf8Bom) : std::string();
  text += Cp936ToUtf8(cp936).text;
  return text;
}

namespace {

// ExchangeTextDecoder's decoder, a type of its own so that a reading can
// tell it apart from any other (AsciiReading).
struct ExchangeDecoder {
  TextEncoding encoding;
  DecodedText operator()(std::string_view file_bytes) const {
    ExchangeText text = ExchangeTextToCp936(file_bytes, encoding);
    DecodedText decoded;
    decoded.ok = text.ok();
    decoded.utf8 = text.found == TextEncoding::kUtf8;
    decoded.failed_line = text.failed_line;
    decoded.cp936 = std::move(text.cp936);
    return decoded;
  }
};

}  // namespace

TextDecoder ExchangeTextDecoder(TextEncoding encoding) { return ExchangeDecoder{encoding}; }

std::optional<bool> AsciiReading(const TextDecoder& decode) {
  const ExchangeDecoder* exchange = decode.target<ExchangeDecoder>();
  if (exchange == nullptr) return std::nullopt;
  return exchange->encoding == TextEncoding::kUtf8;
}

}  // namespace raf
