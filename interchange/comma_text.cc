#include "interchange/comma_text.h"

namespace raf {
namespace {

bool IsSkipped(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

bool EndsBareField(char c) { return c == ',' || static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::vector<std::string> SplitCommaText(std::string_view text) {
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);

  std::vector<std::string> fields;
  size_t i = 0;
  const size_t end = text.size();
  auto skip = [&] {
    while (i < end && IsSkipped(text[i])) ++i;
  };

  skip();
  while (i < end) {
    std::string field;
    if (text[i] == '"') {
      ++i;
      while (i < end) {
        if (text[i] == '"') {
          if (i + 1 < end && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;  // the closing quote
          break;
        }
        field += text[i++];
      }
    } else {
      const size_t start = i;
      while (i < end && !EndsBareField(text[i])) ++i;
      field.assign(text.substr(start, i - start));
    }
    fields.push_back(std::move(field));
    skip();
    if (i < end && text[i] == ',') {
      ++i;
      skip();
    }
  }
  return fields;
}

}  // namespace raf
