#include "interchange/formats/csv.h"

#include <array>
#include <vector>

#include "interchange/comma_text.h"
#include "interchange/coordinate_file.h"
#include "interchange/delimited_points.h"
#include "interchange/format_table.h"
#include "interchange/formats/line_shape.h"

namespace raf {
namespace {

void AppendQuoted(std::string& out, std::string_view value) {
  out += '"';
  // The text between quotes goes in whole; each quote inside is doubled.
  for (size_t quote; (quote = value.find('"')) != std::string_view::npos;) {
    out.append(value.substr(0, quote + 1));
    out += '"';
    value.remove_prefix(quote + 1);
  }
  out.append(value);
  out += '"';
}

}  // namespace

void AppendCsvLine(std::string& out, std::string_view line) {
  const PointLineFields f = PointLineViews(line);
  AppendQuoted(out, f.name);
  for (std::string_view value : {f.n, f.e, f.z}) {
    out += ',';
    AppendQuoted(out, value);
  }
  if (!f.code.empty()) {
    out += ',';
    AppendQuoted(out, f.code);
  }
}

CsvValues::CsvValues(std::string_view line) : reader_(line) {
  // Fields after the fifth are not looked at.
  std::string_view fields[5];
  for (std::string_view& field : fields) {
    // When the line runs out, the remaining fields stay empty: "A1,5" gives N 5, E and Z 0.000 and
    // no code.
    if (!reader_.Next(field)) break;
    field = TrimView(field);
  }
  auto coordinate = [](std::string_view value) {
    return value.empty() ? std::string_view("0.000") : value;
  };
  name = fields[0];
  n = coordinate(fields[1]);
  e = coordinate(fields[2]);
  z = coordinate(fields[3]);
  code = fields[4];
}

std::optional<PointLine> ReadCsvLine(std::string_view line) {
  const CsvValues values(line);
  return MakePointLine(values.name, values.code, values.n, values.e, values.z);
}

}  // namespace raf

namespace raf {
namespace {

bool ReadCsvValues(std::string_view line, PointRow& row, std::string& cut_name, FieldTexts*) {
  const CsvValues v(line);
  if (!PutPointLineValues(v.name, v.code, v.n, v.e, v.z, row.name, row.code, row.n, row.e,
                          row.z)) {
    return false;
  }
  if (v.name.size() > 8) cut_name = std::string(v.name);
  return true;
}

void WriteCsvPoint(std::string& out, const PointLine& line, size_t, size_t) {
  AppendCsvLine(out, line);
  out += "\r\n";
}


// Why a line is no CSV point line: name,N,E[,Z[,code]], a comma in it.
LineMiss CsvMiss(std::string_view line) {
  if (line.find(',') == std::string_view::npos) return {MissFault::kNoComma};
  const std::vector<std::string> split = SplitCommaText(line);
  if (split.size() < 3 || split.size() > 5) return {MissFault::kFieldCount, split.size()};
  if (TrimText(split[0]).empty()) return {MissFault::kNoName};
  if (LineMiss m = FirstNonNumber(split, {1, 2}, "NE"); !m.fits()) return m;
  if (split.size() >= 4 && !TrimText(split[3]).empty() && !IsNumber(split[3])) {
    return {MissFault::kNotNumber, 0, 'Z'};
  }
  return {};
}

template <typename Fields>
bool CsvShape(const Fields& f) {
  return f.size() >= 3 && f.size() <= 5 && !TrimText(f[0]).empty() && NumbersAt(f, {1, 2}) &&
         (f.size() < 4 || TrimText(f[3]).empty() || IsNumber(f[3]));
}

// A spreadsheet's head line: the fields of a point, but no number where N
// and E stand.
template <typename Fields>
bool CsvHeadLine(const Fields& f) {
  return f.size() >= 3 && f.size() <= 5 && !IsNumber(f[1]) && !IsNumber(f[2]);
}

// A CSV line's fields as its reader parts them (CommaFields, the fields of
// SplitCommaText), each trimmed; the first six kept, all counted. fits:
// the reader takes the line, its first five values within the point
// line's widths (name and code 9, coordinates 12), as ReadCsvLine does.
class CsvFields {
 public:
  explicit CsvFields(std::string_view line) : reader_(line) {
    std::string_view field;
    while (reader_.Next(field)) {
      if (count_ < kept_.size()) kept_[count_] = TrimView(field);
      ++count_;
    }
    // CSV's fields stand name, N, E, Z, code.
    constexpr size_t kWidths[5] = {kPointColumns[0].width, kPointColumns[2].width,
                                   kPointColumns[3].width, kPointColumns[4].width,
                                   kPointColumns[1].width};
    for (size_t i = 0; i < 5 && i < count_; ++i) fits_ &= kept_[i].size() <= kWidths[i];
  }
  size_t size() const { return count_; }
  std::string_view operator[](size_t i) const { return kept_[i]; }
  bool fits() const { return fits_; }

 private:
  CommaFields reader_;
  std::array<std::string_view, 6> kept_;
  size_t count_ = 0;
  bool fits_ = true;
};

// The CSV reader also parts fields at blanks; a line without a comma is no
// comma-separated line all the same.
HeadedFormat::LineTest TestCsvLine(std::string_view line) {
  const CsvFields fields(line);
  // A line of a point's shape has numbers where a head line has none, so
  // the head's test, which looks at the same fields again, is left out.
  const bool shape = CsvShape(fields);
  return {shape && line.find(',') != std::string_view::npos, !shape && CsvHeadLine(fields),
          fields.fits()};
}

bool CsvMissHeadLine(std::string_view line) { return CsvHeadLine(SplitCommaText(line)); }

const DelimitedLayout kCsvLayout = {
    Delimiter::kComma,
    {{Column::kName, Column::kNorth, Column::kEast, Column::kHeight, Column::kCode}}};

const HeadedFormat kCsvHeaded = {TestCsvLine, CsvMissHeadLine, &kCsvLayout};

}  // namespace

extern const FormatEntry kCsvFormat;
const FormatEntry kCsvFormat = {
    ExchangeFormat::kCsv, "csv", "CSV", "文本文件(逗号分隔)(*.CSV)", "*.CSV", "CSV",
    /*readable=*/true, ReadCsvLine, LineRefusal::kValueTooLong, ReadCsvValues,
    /*point_text_size=*/72, nullptr, WriteCsvPoint, nullptr,
    nullptr,
    nullptr,
    CsvMiss, /*recognition_rank=*/6, /*nearness_rank=*/1,
    /*takes_columns=*/true, /*header_section=*/nullptr, /*utf8_bom=*/true, nullptr,
    &kCsvHeaded,
};

}  // namespace raf
