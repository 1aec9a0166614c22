// PTS (filter index 2): the field-limited line of kPtsLayout.
#include "interchange/format_table.h"
#include "interchange/formats/field_limited.h"

namespace raf {
namespace {

std::optional<PointLine> ReadPts(std::string_view line) { return ReadPtsLine(line); }

void WritePtsPoint(std::string& out, const PointLine& line, size_t, size_t) {
  AppendFieldLimitedLine(out, line, kPtsLayout);
  out += "\r\n";
}

}  // namespace

extern const FormatEntry kPtsFormat;
const FormatEntry kPtsFormat = {
    ExchangeFormat::kPts, "pts", "PTS", "拓普康 GTS700/600/800 Points(*.pts)", "*.pts", "pts",
    /*readable=*/true, ReadPts, kValueTooLongRefusal,
    /*point_text_size=*/64, nullptr, WritePtsPoint, nullptr,
};

}  // namespace raf
