// Which text encoding a coordinate exchange file is in. The readers and
// writers of interchange/ work on code page 936 bytes, the bytes the card
// holds; a file in UTF-8 is turned into them on reading (and the written
// text into UTF-8 when the user asks for it) by interchange/exchange_text.h,
// which converts by the code page 936 table of store/cp936.h.
//
// Recognising (the default on reading): a file that starts with the UTF-8
// byte-order mark, or that is valid UTF-8 and holds at least one multi-byte
// sequence, is UTF-8; any other file is code page 936 and passes unchanged.
// Code page 936 text with Chinese characters is almost never valid UTF-8,
// and pure ASCII is the same in both.
#pragma once

#include <optional>
#include <string_view>

namespace raf {

enum class TextEncoding { kRecognise, kCp936, kUtf8 };

// "cp936" (also "gbk") or "utf-8" (also "utf8"), any letter case.
std::optional<TextEncoding> ParseEncodingName(std::string_view text);

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool StartsWithUtf8Bom(std::string_view bytes);

// The encoding the file's bytes are read in: the one given, or for
// kRecognise the recognised one: kUtf8 when the bytes start with a
// byte-order mark or are valid UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF) holding a character outside ASCII, else kCp936.
TextEncoding ReadingEncoding(std::string_view file_bytes, TextEncoding encoding);

}  // namespace raf
