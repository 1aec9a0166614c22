#include "records/name_rule.h"

#include <cstring>

namespace raf {

std::optional<char> NameCharacter(char32_t c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return static_cast<char>(c);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c != 0 && c < 128 && std::strchr(".-#$%!&@+*/", static_cast<int>(c)) != nullptr) {
    return static_cast<char>(c);
  }
  return std::nullopt;
}

}  // namespace raf
