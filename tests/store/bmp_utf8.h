// The UTF-8 of a character of the Basic Multilingual Plane, written out
// here rather than taken from the conversion the tests hold to account.
#pragma once

#include <string>

namespace raftest {

inline std::string Utf8Of(unsigned cp) {
  std::string u;
  if (cp < 0x80) {
    u += static_cast<char>(cp);
  } else if (cp < 0x800) {
    u += static_cast<char>(0xC0 | (cp >> 6));
    u += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    u += static_cast<char>(0xE0 | (cp >> 12));
    u += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    u += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return u;
}

}  // namespace raftest
