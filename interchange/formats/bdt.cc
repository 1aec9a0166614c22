// BDT (filter index 1): the point line as it is stored, one a line, CR LF
// between; read back as it stands.
#include "interchange/format_table.h"

namespace raf {
namespace {

std::optional<PointLine> ReadBdtLine(std::string_view line) { return PointLine(line); }

void WriteBdtPoint(std::string& out, const PointLine& line, size_t, size_t) {
  out += line;
  out += "\r\n";
}

}  // namespace

extern const FormatEntry kBdtFormat;
const FormatEntry kBdtFormat = {
    ExchangeFormat::kBdt, "bdt", "BDT", "全站坐标记录文件(*.BDT)", "*.BDT", "BDT",
    /*readable=*/true, ReadBdtLine, kValueTooLongRefusal,
    /*point_text_size=*/56, nullptr, WriteBdtPoint, nullptr,
};

}  // namespace raf
