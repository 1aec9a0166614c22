// Code page 936 text for and from coordinate exchange files: the file's
// bytes, in the encoding given or recognised (interchange/text_encoding.h),
// turned into the code page 936 bytes the readers and writers of
// interchange/ work on, and the written text turned into UTF-8 when the user
// asks for it. The conversion is store/cp936.h's table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "interchange/import_file.h"
#include "interchange/text_encoding.h"

namespace raf {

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

// The written text (code page 936 bytes) in the encoding asked for; UTF-8
// gets a byte-order mark when bom is set. kRecognise writes code page 936.
std::string ExchangeTextFromCp936(std::string_view cp936, TextEncoding encoding, bool bom);

// ExchangeTextToCp936 in the given encoding, as the import flow
// (interchange/import_file.h) takes a decoder.
TextDecoder ExchangeTextDecoder(TextEncoding encoding);

// For a decoder ExchangeTextDecoder made: whether it reads ASCII text as
// UTF-8 (the encoding given is UTF-8), such text passing it unchanged in
// every encoding; nullopt for any other decoder. A reading that decodes
// many short texts (an instrument file's names) takes ASCII ones by this
// without a call each.
std::optional<bool> AsciiReading(const TextDecoder& decode);

}  // namespace raf
