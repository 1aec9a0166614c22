#include "interchange/exchange_format.h"

#include <array>

namespace raf {
namespace {

constexpr std::array<const char*, kFormatCount> kNames = {"bdt",  "pts", "scs2002", "sv300",
                                                          "cass", "csv", "dxf"};

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

const char* FormatTitle(ExchangeFormat format) {
  constexpr std::array<const char*, kFormatCount> kTitles = {"BDT",     "PTS", "SCS2002", "SV300",
                                                             "CASS5.X", "CSV", "DXF"};
  const int index = static_cast<int>(format);
  return index >= 1 && index <= kFormatCount ? kTitles[index - 1] : "";
}

std::optional<ExchangeFormat> ParseFormatName(std::string_view text) {
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '0' + kFormatCount) {
    return static_cast<ExchangeFormat>(text[0] - '0');
  }
  for (int i = 0; i < kFormatCount; ++i) {
    if (SameIgnoringAsciiCase(text, kNames[i])) return static_cast<ExchangeFormat>(i + 1);
  }
  return std::nullopt;
}

const char* FormatName(ExchangeFormat format) {
  const int index = static_cast<int>(format);
  if (index < 1 || index > kFormatCount) return "";
  return kNames[index - 1];
}

bool IsReadable(ExchangeFormat format) {
  const int index = static_cast<int>(format);
  return index >= 1 && index <= kReadableFormatCount;
}

}  // namespace raf
