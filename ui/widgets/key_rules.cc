#include "ui/widgets/key_rules.h"


#include "records/name_rule.h"

namespace rafui {
namespace {

bool IsControl(char16_t c) { return c < 32 || c == 127; }

}  // namespace

std::optional<QChar> NameCharacters(QChar typed) {
  const char16_t c = typed.unicode();
  if (IsControl(c)) return typed;
  const std::optional<char> named = raf::NameCharacter(c);
  if (!named) return std::nullopt;
  return QChar(char16_t(static_cast<unsigned char>(*named)));
}

std::optional<QChar> CoordinateCharacters(QChar typed) {
  const char16_t c = typed.unicode();
  if (IsControl(c) || (c >= '0' && c <= '9') || c == '.' || c == '-') return typed;
  return std::nullopt;
}

}  // namespace rafui
