// The text encoding of a coordinate exchange file. The readers and writers
// of interchange/ work on code page 936 bytes, the bytes the card holds;
// this is where a file in UTF-8 is turned into them on reading, and where
// the written text is turned into UTF-8 when the user asks for it.
//
// Recognising (the default on reading): a file that starts with the UTF-8
// byte-order mark, or that is valid UTF-8 and holds at least one multi-byte
// sequence, is UTF-8; any other file is code page 936 and passes unchanged.
// Code page 936 text with Chinese characters is almost never valid UTF-8,
// and pure ASCII is the same in both.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "interchange/import_file.h"

namespace raf {

enum class TextEncoding { kRecognise, kCp936, kUtf8 };

// "cp936" (also "gbk") or "utf-8" (also "utf8"), any letter case.
std::optional<TextEncoding> ParseEncodingName(std::string_view text);

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF) that
// holds at least one character outside ASCII.
bool IsMultiByteUtf8(std::string_view bytes);

struct ExchangeText {
  std::string cp936;                          // the file's text as code page 936 bytes
  TextEncoding found = TextEncoding::kCp936;  // what the file was read as
  // Set when a character cannot be written in code page 936 (or the bytes
  // are not UTF-8 where UTF-8 was forced): the line (from 1) holding it,
  // and cp936 is empty.
  int failed_line = 0;
  bool ok() const { return failed_line == 0; }
};

// The file's bytes as code page 936, in the given encoding or the
// recognised one. A UTF-8 byte-order mark is dropped.
ExchangeText ExchangeTextToCp936(std::string_view file_bytes, TextEncoding encoding);
// The same, taking the bytes over: a file read as code page 936 keeps its
// buffer rather than being copied.
ExchangeText ExchangeTextToCp936(std::string&& file_bytes, TextEncoding encoding);

// The written text (code page 936 bytes) in the encoding asked for; UTF-8
// gets a byte-order mark when bom is set. kRecognise writes code page 936.
std::string ExchangeTextFromCp936(std::string_view cp936, TextEncoding encoding, bool bom);

// The message for a failed conversion, UTF-8.
std::string ExchangeTextFailureMessage(const ExchangeText& text);

// ExchangeTextToCp936 in the given encoding, as the import flow
// (interchange/import_file.h) takes a decoder.
TextDecoder ExchangeTextDecoder(TextEncoding encoding);

}  // namespace raf
