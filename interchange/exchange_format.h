// The seven coordinate exchange formats, numbered 1..7 by their place in the
// file dialogs (the filter index). DXF (7) is written only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace raf {

enum class ExchangeFormat { kBdt = 1, kPts = 2, kScs2002 = 3, kSv300 = 4, kCass = 5, kCsv = 6, kDxf = 7 };

inline constexpr int kFormatCount = 7;
inline constexpr int kReadableFormatCount = 6;

// "bdt", "pts", "scs2002", "sv300", "cass", "csv", "dxf" in any letter case,
// or the index "1".."7".
std::optional<ExchangeFormat> ParseFormatName(std::string_view text);
const char* FormatName(ExchangeFormat format);  // the lower-case name
bool IsReadable(ExchangeFormat format);

// The dialogs' filter texts, as UTF-8 ('|'-separated pairs of entry and
// pattern, in index order): the open dialog of the import lists the six
// readable formats, the save dialog of the point output all seven.
extern const char* const kImportFilter;
extern const char* const kExportFilter;

// The dialogs as they are shown: the open dialog adds a seventh entry, any
// file with its format recognised; the save dialog an eighth, the DXF with
// a header naming its code page. The first six or seven keep their index.
extern const char* const kImportDialogFilter;
extern const char* const kExportDialogFilter;
inline constexpr int kRecogniseFormatIndex = 7;
inline constexpr int kDxfWithHeaderIndex = 8;

// The format as a title shows it: BDT, PTS, SCS2002, SV300, CASS5.X, CSV, DXF.
const char* FormatTitle(ExchangeFormat format);

}  // namespace raf
