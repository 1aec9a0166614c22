// The seven coordinate exchange formats, numbered 1..7: the number raf takes
// in place of a name, and the order in which every list of the formats
// shows them. DXF (7) is written only.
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

// The format as a title shows it: BDT, PTS, SCS2002, SV300, CASS5.X, CSV, DXF.
const char* FormatTitle(ExchangeFormat format);

}  // namespace raf
