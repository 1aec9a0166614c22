// Code page 936 <-> UTF-8. Names, codes and exchange files hold the bytes of
// code page 936 (ASCII, the euro sign at 0x80, and two-byte GBK characters:
// lead byte 0x81..0xFE, trail byte 0x40..0xFE except 0x7F). The front ends
// show those bytes decoded and write typed text back encoded.
//
// Neither direction ever fails or stops: a byte sequence that is not code
// page 936 is shown as U+FFFD (one for each byte that cannot start a
// character), a character that code page 936 cannot hold is written as '?',
// and `lossless` says whether that happened. Decoding bytes that are lossless
// and encoding the result gives the same bytes back. ASCII passes unchanged
// both ways, the zero byte included.
//
// The conversion is by the tables of store/cp936_table.inc, made once from
// glibc's CP936 converter by tools/gen_cp936_table.cc, so that every
// system shows and writes a card's names alike without asking its own
// converter (tests/store/cp936_system_test.cc holds the tables to
// iconv and to the Windows converter).
#pragma once

#include <string>
#include <string_view>

namespace raf {

struct TextConversion {
  std::string text;      // UTF-8 (Cp936ToUtf8) or code page 936 bytes (Utf8ToCp936)
  bool lossless = true;  // false when a replacement was made
};

TextConversion Cp936ToUtf8(std::string_view cp936_bytes);
// Invalid UTF-8 in the input counts as a character code page 936 cannot hold.
TextConversion Utf8ToCp936(std::string_view utf8_text);

// Bytes below 0x80 only: the same text in both, nothing to convert.
bool IsAsciiText(std::string_view text);

// The UTF-8 text alone, for display.
inline std::string ShowCp936(std::string_view cp936_bytes) {
  return Cp936ToUtf8(cp936_bytes).text;
}

}  // namespace raf
