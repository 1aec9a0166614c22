#include "ui/widgets/key_rules.h"

#include <cstring>

namespace rafui {
namespace {

bool IsControl(char16_t c) { return c < 32 || c == 127; }

}  // namespace

std::optional<QChar> NameCharacters(QChar typed) {
  const char16_t c = typed.unicode();
  if (IsControl(c)) return typed;
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return typed;
  if (c >= 'a' && c <= 'z') return QChar(char16_t(c - 'a' + 'A'));
  if (c < 128 && c != 0 && std::strchr(".-#$%!&@+*/", static_cast<char>(c)) != nullptr) {
    return typed;
  }
  return std::nullopt;
}

std::optional<QChar> CoordinateCharacters(QChar typed) {
  const char16_t c = typed.unicode();
  if (IsControl(c) || (c >= '0' && c <= '9') || c == '.' || c == '-') return typed;
  return std::nullopt;
}

}  // namespace rafui
