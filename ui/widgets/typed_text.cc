#include "ui/widgets/typed_text.h"

#include "store/cp936.h"

namespace rafui {
namespace {

bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

std::string TypedBytes(const QString& text, size_t max_bytes) {
  const std::string bytes = raf::Utf8ToCp936(text.toStdString()).text;
  size_t begin = 0;
  size_t end = bytes.size();
  while (begin < end && static_cast<unsigned char>(bytes[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(bytes[end - 1]) <= 32) --end;
  size_t kept = begin;
  while (kept < end) {
    const size_t width = IsLead(static_cast<unsigned char>(bytes[kept])) && kept + 1 < end ? 2 : 1;
    if (kept + width - begin > max_bytes) break;
    kept += width;
  }
  return bytes.substr(begin, kept - begin);
}

QString Shown(std::string_view cp936_bytes) {
  return QString::fromStdString(raf::ShowCp936(cp936_bytes));
}

}  // namespace rafui
