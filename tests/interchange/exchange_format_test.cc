#include "interchange/exchange_format.h"

#include <gtest/gtest.h>

#include <string>

namespace raf {
namespace {

TEST(ExchangeFormat, Names) {
  struct Case {
    const char* text;
    std::optional<ExchangeFormat> format;
  };
  const Case cases[] = {
      {"bdt", ExchangeFormat::kBdt},   {"PTS", ExchangeFormat::kPts},
      {"Scs2002", ExchangeFormat::kScs2002}, {"sV300", ExchangeFormat::kSv300},
      {"CASS", ExchangeFormat::kCass}, {"csv", ExchangeFormat::kCsv},
      {"DXF", ExchangeFormat::kDxf},   {"1", ExchangeFormat::kBdt},
      {"7", ExchangeFormat::kDxf},     {"0", std::nullopt},
      {"8", std::nullopt},             {"01", std::nullopt},
      {"", std::nullopt},              {"dat", std::nullopt},
      {"bdt ", std::nullopt},          {"cass5", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseFormatName(c.text), c.format);
  }
  for (int i = 1; i <= kFormatCount; ++i) {
    const auto format = static_cast<ExchangeFormat>(i);
    EXPECT_EQ(ParseFormatName(FormatName(format)), format);
    EXPECT_EQ(IsReadable(format), i != 7);
  }
}

TEST(ExchangeFormat, FiltersListTheFormatsInIndexOrder) {
  const std::string import_filter = kImportFilter;
  const std::string export_filter = kExportFilter;
  EXPECT_EQ(export_filter.substr(0, import_filter.size()), import_filter);
  EXPECT_EQ(export_filter.substr(import_filter.size()), "|AutoCAD DXF 文件(*.DXF)|*.DXF");
  EXPECT_EQ(import_filter,
            "全站坐标记录文件(*.BDT)|*.BDT|拓普康 GTS700/600/800 Points(*.pts)|*.pts|"
            "SCS2002 坐标文件(*.dat)|*.dat|SV300坐标文件(*.dat)|*.dat|CASS5.X文件(*.DAT)|*.DAT|"
            "文本文件(逗号分隔)(*.CSV)|*.CSV");
}

TEST(ExchangeFormat, DialogFiltersAddOneEntryAfterTheOthers) {
  const std::string import_dialog = kImportDialogFilter;
  const std::string export_dialog = kExportDialogFilter;
  EXPECT_EQ(import_dialog, std::string(kImportFilter) + "|所有坐标文件(*.*)|*.*");
  EXPECT_EQ(export_dialog, std::string(kExportFilter) + "|AutoCAD DXF R12 (含代码页)(*.DXF)|*.DXF");
  EXPECT_STREQ(FormatTitle(ExchangeFormat::kCass), "CASS5.X");
}

}  // namespace
}  // namespace raf
