// BDT (filter index 1): the point line as it is stored, one a line, CR LF
// between; read back as it stands.
#include "interchange/format_table.h"
#include "interchange/coordinate_file.h"

namespace raf {
namespace {

// The line is the point line.
bool ReadBdtValues(std::string_view line, PointRow& row, std::string&, FieldTexts*) {
  row = {PointLineName(line), PointLineN(line), PointLineE(line), PointLineZ(line),
         PointLineCode(line)};
  return true;
}

std::optional<PointLine> ReadBdtLine(std::string_view line) { return PointLine(line); }

void WriteBdtPoint(std::string& out, const PointLine& line, size_t, size_t) {
  out += line;
  out += "\r\n";
}

}  // namespace

extern const FormatEntry kBdtFormat;
const FormatEntry kBdtFormat = {
    ExchangeFormat::kBdt, "bdt", "BDT", "全站坐标记录文件(*.BDT)", "*.BDT", "BDT",
    /*readable=*/true, ReadBdtLine, kValueTooLongRefusal, ReadBdtValues,
    /*point_text_size=*/56, nullptr, WriteBdtPoint, nullptr,
};

}  // namespace raf
