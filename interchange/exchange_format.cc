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

// The entries are the system's own texts; their order is the filter index.
const char* const kImportFilter =
    "全站坐标记录文件(*.BDT)|*.BDT|拓普康 GTS700/600/800 Points(*.pts)|*.pts|"
    "SCS2002 坐标文件(*.dat)|*.dat|SV300坐标文件(*.dat)|*.dat|CASS5.X文件(*.DAT)|*.DAT|"
    "文本文件(逗号分隔)(*.CSV)|*.CSV";
const char* const kExportFilter =
    "全站坐标记录文件(*.BDT)|*.BDT|拓普康 GTS700/600/800 Points(*.pts)|*.pts|"
    "SCS2002 坐标文件(*.dat)|*.dat|SV300坐标文件(*.dat)|*.dat|CASS5.X文件(*.DAT)|*.DAT|"
    "文本文件(逗号分隔)(*.CSV)|*.CSV|AutoCAD DXF 文件(*.DXF)|*.DXF";

const char* const kImportDialogFilter =
    "全站坐标记录文件(*.BDT)|*.BDT|拓普康 GTS700/600/800 Points(*.pts)|*.pts|"
    "SCS2002 坐标文件(*.dat)|*.dat|SV300坐标文件(*.dat)|*.dat|CASS5.X文件(*.DAT)|*.DAT|"
    "文本文件(逗号分隔)(*.CSV)|*.CSV|所有坐标文件(*.*)|*.*";
const char* const kExportDialogFilter =
    "全站坐标记录文件(*.BDT)|*.BDT|拓普康 GTS700/600/800 Points(*.pts)|*.pts|"
    "SCS2002 坐标文件(*.dat)|*.dat|SV300坐标文件(*.dat)|*.dat|CASS5.X文件(*.DAT)|*.DAT|"
    "文本文件(逗号分隔)(*.CSV)|*.CSV|AutoCAD DXF 文件(*.DXF)|*.DXF|"
    "AutoCAD DXF R12 (含代码页)(*.DXF)|*.DXF";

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
