#include "interchange/format_recognition.h"

#include <algorithm>
#include <array>

#include "interchange/comma_text.h"
#include "interchange/coordinate_file.h"
#include "interchange/decimal_prefix.h"
#include "interchange/format_table.h"
#include "interchange/formats/field_limited.h"
#include "interchange/formats/line_shape.h"
#include "interchange/split_file_lines.h"

namespace raf {
namespace {

bool IsBlankLine(std::string_view line) { return TrimView(line).empty(); }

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
  raf::CommaFields reader_;
  std::array<std::string_view, 6> kept_;
  size_t count_ = 0;
  bool fits_ = true;
};

template <typename Line>
bool Scs2002Shape(const std::vector<Line>& lines) {
  // The reader has checked the count line, the line count and the "E".
  for (size_t first = 1; first + 5 < lines.size(); first += 5) {
    if (TrimText(lines[first]).empty()) return false;
    if (!NumbersAt(lines, {first + 2, first + 3, first + 4})) return false;
  }
  return true;
}

// The reason when every line of `lines` (blank ones passed over) has the
// shape; nullopt when one does not. head_line is set to the index of CSV's
// head line, when it has one.
std::optional<std::string> ShapeHolds(ExchangeFormat format, const std::vector<std::string_view>& lines,
                                      size_t limit, std::optional<size_t>& head_line,
                                      bool& csv_read) {
  if (format == ExchangeFormat::kScs2002) {
    if (!Scs2002Shape(lines)) return std::nullopt;
    return std::string("the SCS2002 layout holds");
  }
  bool head = false;
  bool any = false;
  for (size_t i = 0; i < std::min(lines.size(), limit); ++i) {
    const std::string_view line = lines[i];
    if (IsBlankLine(line)) continue;
    bool fits = false;
    switch (format) {
      case ExchangeFormat::kCsv: {
        // The CSV reader also parts fields at blanks; a line without a
        // comma is no comma-separated line all the same.
        const CsvFields fields(line);
        csv_read &= fields.fits();
        fits = line.find(',') != std::string::npos && CsvShape(fields);
        if (!fits && !any && !head && CsvHeadLine(fields)) {
          head = true;
          head_line = i;
          continue;
        }
        break;
      }
      default:
        if (FindFormat(format)->line_shape == nullptr) return std::nullopt;
        fits = FindFormat(format)->line_shape(line);
    }
    if (!fits) return std::nullopt;
    any = true;
  }
  if (!any) return std::nullopt;
  if (const char* reason = FindFormat(format)->shape_reason; reason != nullptr) {
    return std::string(reason);
  }
  return std::string(head ? "every line after a head line is name,N,E[,Z[,code]]"
                          : "every line is name,N,E[,Z[,code]]");
}

// The same point: name, code and the values of the coordinates (SCS2002
// writes 12.5 as 12.500).
bool SamePoint(const PointRow& a, const PointRow& b) {
  return a.name == b.name && a.code == b.code && DecimalPrefix(a.n) == DecimalPrefix(b.n) &&
         DecimalPrefix(a.e) == DecimalPrefix(b.e) && DecimalPrefix(a.z) == DecimalPrefix(b.z);
}

// Only the rows with a name are points; blank lines read as empty rows.
std::vector<const PointRow*> Points(const std::vector<PointRow>& rows) {
  std::vector<const PointRow*> points;
  for (const PointRow& row : rows) {
    if (!row.name.empty()) points.push_back(&row);
  }
  return points;
}

bool SamePoints(const std::vector<PointRow>& a, const std::vector<PointRow>& b) {
  const std::vector<const PointRow*> pa = Points(a), pb = Points(b);
  if (pa.size() != pb.size()) return false;
  for (size_t i = 0; i < pa.size(); ++i) {
    if (!SamePoint(*pa[i], *pb[i])) return false;
  }
  return true;
}

// Why a line does not have the format's shape, in English and Chinese;
// empty when it has.
struct LineWhy {
  std::string en, zh;
};

LineWhy LineMiss(ExchangeFormat format, const std::string& line) {
  if (format == ExchangeFormat::kBdt) {
    if (line.find(',') != std::string::npos) {
      return {"a comma, which a BDT line has none of", "含有逗号，BDT行不含逗号"};
    }
    if (FindFormat(ExchangeFormat::kBdt)->line_shape(line)) return {};
    if (PointLineName(line).empty()) return {"no name in columns 1 to 8", "第1至8列没有点名"};
    if (!IsNumber(PointLineN(line))) {
      return {"no number at N (columns 19 to 29)", "N处(第19至29列)不是数字"};
    }
    if (!IsNumber(PointLineE(line))) {
      return {"no number at E (columns 31 to 41)", "E处(第31至41列)不是数字"};
    }
    return {"not the fixed columns of a point line", "不是点行的固定列"};
  }
  const std::vector<std::string> split = SplitCommaText(line);
  const auto f = CommaParts(line);
  // "5 fields, a CASS line has 5 with the code second" / "有5个字段，CASS行..."
  auto count = [](size_t n, const char* en, const char* zh) {
    return LineWhy{std::to_string(n) + (n == 1 ? " field, " : " fields, ") + en,
                   "有" + std::to_string(n) + "个字段，" + zh};
  };
  auto first_non_number = [](const auto& fields, std::initializer_list<size_t> at,
                             std::initializer_list<const char*> names) -> LineWhy {
    auto name = names.begin();
    for (size_t i : at) {
      if (i >= fields.size() || !IsNumber(fields[i])) {
        return {std::string(*name) + " is not a number", std::string(*name) + "不是数字"};
      }
      ++name;
    }
    return {};
  };
  const LineWhy no_name{"no name", "没有点名"};
  switch (format) {
    case ExchangeFormat::kPts:
      if (f.size() != 4 && f.size() != 5) {
        return count(f.size(), "a PTS line has 4 or 5 (name,E,N,Z[,code])",
                     "PTS行有4或5个(点名,E,N,Z[,编码])");
      }
      if (TrimText(f[0]).empty()) return no_name;
      if (LineWhy m = first_non_number(f, {1, 2, 3}, {"E", "N", "Z"}); !m.en.empty()) return m;
      if (!WithinWidths(f, kPtsLayout)) {
        return {"a field wider than PTS takes (8, 11, 11, 11, 8)",
                "字段超过PTS的宽度(8, 11, 11, 11, 8)"};
      }
      return {};
    case ExchangeFormat::kSv300:
      if (f.size() != 6) {
        return count(f.size(), "an SV300 line has 6 (seq,name,code,N,E,Z)",
                     "SV300行有6个(序号,点名,编码,N,E,Z)");
      }
      if (!IsWholeNumber(f[0])) return {"the first field is no sequence number", "第1个字段不是序号"};
      if (TrimText(f[1]).empty()) return no_name;
      if (LineWhy m = first_non_number(f, {3, 4, 5}, {"N", "E", "Z"}); !m.en.empty()) return m;
      if (!WithinWidths(f, kSv300Layout)) {
        return {"a field wider than SV300 takes (8, 8, 11, 11, 11)",
                "字段超过SV300的宽度(8, 8, 11, 11, 11)"};
      }
      return {};
    case ExchangeFormat::kCass:
      if (f.size() != 5) {
        return count(f.size(), "a CASS line has 5 with the code second",
                     "CASS行有5个，编码在第2个");
      }
      if (TrimText(f[0]).empty()) return no_name;
      if (LineWhy m = first_non_number(f, {2, 3, 4}, {"E", "N", "Z"}); !m.en.empty()) return m;
      if (!WithinWidths(f, kCassLayout)) {
        return {"a field wider than CASS takes (8, 8, 11, 11, 11)",
                "字段超过CASS的宽度(8, 8, 11, 11, 11)"};
      }
      return {};
    default:  // CSV
      if (line.find(',') == std::string::npos) return {"no comma", "没有逗号"};
      if (split.size() < 3 || split.size() > 5) {
        return count(split.size(), "a CSV line has 3 to 5 (name,N,E[,Z[,code]])",
                     "CSV行有3至5个(点名,N,E[,Z[,编码]])");
      }
      if (TrimText(split[0]).empty()) return no_name;
      if (LineWhy m = first_non_number(split, {1, 2}, {"N", "E"}); !m.en.empty()) return m;
      if (split.size() >= 4 && !TrimText(split[3]).empty() && !IsNumber(split[3])) {
        return {"Z is not a number", "Z不是数字"};
      }
      return {};
  }
}

FormatMiss MissOf(ExchangeFormat format, const std::vector<std::string>& lines) {
  FormatMiss miss{format, 0, "", "", 0};
  if (format == ExchangeFormat::kScs2002) {
    const ReadResult read = ReadCoordinateLines(lines, format);
    if (read.status != ReadStatus::kRead || !Scs2002Shape(lines)) {
      miss.line = 1;
      miss.why = "not the SCS2002 layout (a count line, five lines a point, a closing E)";
      miss.why_zh = "不是SCS2002的格式(点数行、每点5行、结尾的E)";
    }
    return miss;
  }
  const size_t limit = std::min(lines.size(), static_cast<size_t>(kMaxRows));
  bool head = false;
  for (size_t i = 0; i < limit; ++i) {
    if (IsBlankLine(lines[i])) continue;
    LineWhy why = LineMiss(format, lines[i]);
    if (!why.en.empty() && format == ExchangeFormat::kCsv && miss.fitting == 0 && !head &&
        CsvHeadLine(SplitCommaText(lines[i]))) {
      head = true;
      continue;
    }
    if (why.en.empty()) {
      ++miss.fitting;
    } else if (miss.line == 0) {
      miss.line = static_cast<int>(i) + 1;
      miss.why = std::move(why.en);
      miss.why_zh = std::move(why.zh);
    }
  }
  if (miss.line == 0 && miss.fitting == 0) {
    miss.line = 1;
    miss.why = "no line holds a point";
    miss.why_zh = "没有一行是坐标点";
  }
  return miss;
}

}  // namespace

Recognition RecogniseFormatLines(const std::vector<std::string_view>& lines,
                                 bool lone_csv_lines) {
  constexpr std::array<ExchangeFormat, kReadableFormatCount> kBestFirst = {
      ExchangeFormat::kScs2002, ExchangeFormat::kSv300, ExchangeFormat::kBdt,
      ExchangeFormat::kCass,    ExchangeFormat::kPts,   ExchangeFormat::kCsv};
  Recognition recognition;
  for (ExchangeFormat format : kBestFirst) {
    const bool whole_file = format == ExchangeFormat::kScs2002;
    std::optional<size_t> head_line;
    bool csv_read = true;
    std::optional<std::string> reason =
        ShapeHolds(format, lines, whole_file ? lines.size() : static_cast<size_t>(kMaxRows),
                   head_line, csv_read);
    if (!reason) continue;
    if (format == ExchangeFormat::kCsv && !csv_read) continue;  // as its reader would fail
    if (format == ExchangeFormat::kCsv && !lone_csv_lines && recognition.candidates.empty()) {
      // CSV alone is chosen, and read by the delimited reader: its lines
      // are not made.
      recognition.candidates.push_back({format, std::move(*reason), {}});
      continue;
    }
    std::vector<PointRow> rows;
    if (ReadCoordinateRowsOfLines(lines, format, rows).status != ReadStatus::kRead) continue;
    // One row per file line, in order, so the head line is at its index.
    if (head_line && *head_line < rows.size()) {
      rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(*head_line));
    }
    recognition.candidates.push_back({format, std::move(*reason), std::move(rows)});
  }
  if (recognition.candidates.empty()) return recognition;
  const FormatCandidate& best = recognition.candidates.front();
  for (const FormatCandidate& other : recognition.candidates) {
    if (!SamePoints(best.rows, other.rows)) return recognition;
  }
  recognition.chosen = best.format;
  return recognition;
}

std::vector<FormatMiss> NearestMisses(std::string_view bytes, size_t count) {
  constexpr std::array<ExchangeFormat, kReadableFormatCount> kPlainFirst = {
      ExchangeFormat::kCsv,   ExchangeFormat::kCass, ExchangeFormat::kPts,
      ExchangeFormat::kSv300, ExchangeFormat::kBdt,  ExchangeFormat::kScs2002};
  const std::vector<std::string_view> views = SplitFileLineViews(bytes, kMaxRecognisedLines);
  const std::vector<std::string> lines(views.begin(), views.end());
  std::vector<FormatMiss> misses;
  for (ExchangeFormat format : kPlainFirst) {
    FormatMiss miss = MissOf(format, lines);
    if (miss.line > 0) misses.push_back(std::move(miss));
  }
  std::stable_sort(misses.begin(), misses.end(),
                   [](const FormatMiss& a, const FormatMiss& b) { return a.fitting > b.fitting; });
  if (misses.size() > count) misses.resize(count);
  return misses;
}

std::string MissesText(const std::vector<FormatMiss>& misses) {
  std::string text;
  for (const FormatMiss& miss : misses) {
    if (!text.empty()) text += "; ";
    text += std::string(FormatName(miss.format)) + ": line " + std::to_string(miss.line) + ": " +
            miss.why;
  }
  return text;
}

std::string MissesTextZh(const std::vector<FormatMiss>& misses) {
  std::string text;
  for (const FormatMiss& miss : misses) {
    if (!text.empty()) text += "\r\n";
    text += std::string(FormatTitle(miss.format)) + ": 第" + std::to_string(miss.line) + "行" +
            miss.why_zh;
  }
  return text;
}

bool LooksLikeDxf(std::string_view bytes) {
  const std::vector<std::string> lines = SplitFileLines(bytes.substr(0, 256));
  size_t i = 0;
  while (i < lines.size() && IsBlankLine(lines[i])) ++i;
  return i + 1 < lines.size() && TrimText(lines[i]) == "0" && TrimText(lines[i + 1]) == "SECTION";
}

std::string CandidatesText(const Recognition& recognition) {
  if (recognition.candidates.empty()) return "no readable format fits it";
  std::string text = "it reads as ";
  for (size_t i = 0; i < recognition.candidates.size(); ++i) {
    const FormatCandidate& c = recognition.candidates[i];
    if (i > 0) text += " and as ";
    text += std::string(FormatName(c.format)) + " (" + c.reason + ")";
  }
  return text;
}

}  // namespace raf
