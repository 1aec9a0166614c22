#include "interchange/import_file.h"

#include <algorithm>
#include <new>

#include "interchange/comma_text.h"
#include "interchange/decimal_prefix.h"
#include "interchange/format_recognition.h"
#include "interchange/format_table.h"
#include "interchange/formats/field_limited.h"
#include "interchange/split_file_lines.h"

namespace raf {
namespace {

constexpr const char* kReadableList = "bdt, pts, scs2002, sv300, cass, csv or 1 to 6";

ImportReading Failure(ImportStatus status, std::string detail, std::string detail_zh = "") {
  ImportReading reading;
  reading.status = status;
  reading.detail = std::move(detail);
  reading.detail_zh = std::move(detail_zh);
  return reading;
}

// The line (from 1) on which a NUL byte ends the text, 0 when none does.
int NulLine(std::string_view text) {
  const size_t nul = text.find('\0');
  if (nul == std::string_view::npos) return 0;
  int before = 0;
  FileLines lines(text.substr(0, nul));
  for (std::string_view line; lines.Next(line);) ++before;
  const bool line_ended = nul > 0 && (text[nul - 1] == '\n' || text[nul - 1] == '\r');
  return before + (line_ended || before == 0 ? 1 : 0);
}

// Rows of a format's reader, one a file line (SCS2002: one a block).
std::vector<ImportRow> RowsOf(std::vector<PointRow> points, bool numbered) {
  std::vector<ImportRow> rows;
  rows.reserve(points.size());
  int line = 0;
  for (PointRow& row : points) rows.push_back({std::move(row), numbered ? ++line : 0, {}, {}});
  return rows;
}

// What a field-limited reader did to a row, from the texts it took: a name
// or code cut to its width, a coordinate past the bounds made 0, a last
// field too long for its width left at its default. Said only: the row
// stays as the reader made it.
void NoteFieldLimitedRow(const FieldTexts& texts, const FieldLayout& layout, int line,
                         ImportReport& report) {
  for (size_t k = 0; k < texts.count; ++k) {
    const unsigned bit = 1u << k;
    if (layout.fields[k] == PointField::kName && (texts.cut & bit) != 0) {
      report.names_cut.push_back(line);
    } else if (layout.fields[k] == PointField::kCode && (texts.cut & bit) != 0) {
      ++report.shortened_codes;
    }
  }
  if (texts.zeroed != 0) report.zeroed.push_back(line);
  if (texts.unfilled != 0) report.unfilled.push_back(line);
}

// SCS2002 rows are named by their name line; a name of 9 bytes, which its
// reader takes and the point line cuts, is said.
void NumberScs2002Rows(const std::vector<std::string_view>& lines, std::vector<ImportRow>& rows,
                       ImportReport& report) {
  for (size_t b = 0; b < rows.size(); ++b) {
    const size_t name_line = 1 + 5 * b;
    if (name_line >= lines.size()) break;
    rows[b].line = static_cast<int>(name_line) + 1;
    if (TrimView(lines[name_line]).size() > 8) report.names_cut.push_back(rows[b].line);
  }
}

// A first row that is complete but whose N or E is no number looks like a
// head line; its reader reads it as a point all the same.
void NoteHeadStored(const std::vector<ImportRow>& rows, ImportReport& report) {
  if (rows.empty()) return;
  const PointRow& first = rows.front().point;
  if (TrimView(first.name).empty() || TrimView(first.n).empty() || TrimView(first.e).empty()) {
    return;
  }
  if (!IsNumberText(first.n) || !IsNumberText(first.e)) report.head_stored = rows.front().line;
}

// Every row that the reading did not refuse gets its one check here
// (CheckRow, by the candidate's RowCheck), unless its reader made it (a
// delimited list's), which an import then stores without checking again.
// Under the name rule, a row the store would refuse for its name (a
// complete row whose name breaks the name rule, as a format's reader may
// take a blank or a sign inside a name) is refused by the reading as well,
// so that --skip-bad skips it and the refusal names its line. Rows without
// a line number (a tie's readings, a recognised SCS2002 file) keep the
// check's refusal for the store, which refuses them all the same; so do
// rows whose coordinate cannot be stored as it stands.
void CheckRows(ImportCandidate& candidate) {
  bool any = false;
  for (ImportRow& row : candidate.rows) {
    // A delimited list's reading checked its rows as it stored their values.
    if (row.refused() || row.check.complete) continue;
    row.check = CheckRow(row.point, candidate.check);
    const std::shared_ptr<const RowRefused>& refused = row.check.refused;
    if (row.line == 0 || !refused || refused->field != RowField::kName) continue;
    row.refusal = NameProblem(refused->value);
    any = true;
  }
  if (!any) return;
  candidate.report.refused_lines.clear();
  for (const ImportRow& row : candidate.rows) {
    if (row.refused()) candidate.report.refused_lines.push_back(row.line);
  }
}

void CountLeftOut(const std::vector<std::string_view>& lines, ImportReport& report) {
  for (size_t i = kMaxRows; i < lines.size(); ++i) {
    if (TrimView(lines[i]).empty()) continue;
    if (report.left_out++ == 0) report.first_left_out = static_cast<int>(i) + 1;
  }
}

// The same from the text, whose lines past the rows are never listed.
void CountLeftOut(std::string_view text, ImportReport& report) {
  FileLines lines(text);
  size_t i = 0;
  for (std::string_view line; lines.Next(line); ++i) {
    if (i < static_cast<size_t>(kMaxRows) || TrimView(line).empty()) continue;
    if (report.left_out++ == 0) report.first_left_out = static_cast<int>(i) + 1;
  }
}

// An explicit format, as its reader reads it: every row as the reader
// made it, nothing refused here; the report says what the reader cut or
// replaced (a CSV name of 9 bytes, which its reader takes, is cut to 8 by
// the point line; longer ones fail the reader itself). Only the lines the
// rows come from are listed (SCS2002 reads its blocks one at a time), so
// the memory a reading takes does not grow with the file's count of lines.
ImportReading ReadFormat(std::string_view text, ExchangeFormat format) {
  const std::vector<std::string_view> lines = SplitFileLineViews(
      text, format == ExchangeFormat::kScs2002 ? 5 * kMaxRows + 1 : kMaxRows);
  ImportReading reading;
  std::vector<ImportRow>& rows = reading.read.rows;
  ImportReport& report = reading.read.report;
  const bool numbered = format != ExchangeFormat::kScs2002;
  const FieldLayout* layout = FindFormat(format)->field_layout;
  rows.reserve(std::min(lines.size(), static_cast<size_t>(kMaxRows)));
  const ReadResult read = ReadCoordinateValues(
      text, lines, format,
      [&]() -> PointRow& {
        ImportRow& row = rows.emplace_back();
        row.line = numbered ? static_cast<int>(rows.size()) : 0;
        return row.point;
      },
      [&](std::string&) { report.names_cut.push_back(rows.back().line); },
      layout == nullptr ? std::function<void(const FieldTexts&)>()
                        : [&](const FieldTexts& texts) {
                            NoteFieldLimitedRow(texts, *layout, rows.back().line, report);
                          });
  if (read.status == ReadStatus::kLayoutMismatch) {
    return Failure(ImportStatus::kLayoutMismatch, kLayoutMismatchMessage, kLayoutMismatchMessage);
  }
  if (read.status != ReadStatus::kRead) {
    ImportReading failure = Failure(ImportStatus::kImportError, read.detail);
    failure.io_failure = read.io_failure;
    return failure;
  }
  reading.read.name = FormatName(format);
  reading.read.title = FormatTitle(format);
  if (format == ExchangeFormat::kScs2002) NumberScs2002Rows(lines, rows, report);
  if (numbered) CountLeftOut(text, report);
  NoteHeadStored(rows, report);
  reading.read.check = RowCheck::kAsRead;  // how CheckRows checks the rows
  return reading;
}

std::string LayoutName(const DelimitedLayout& layout) {
  return std::string(DelimiterName(layout.delimiter)) + " list " + layout.columns.Text();
}

ImportCandidate DelimitedCandidate(const std::vector<std::string_view>& lines,
                                   const DelimitedLayout& layout, int head_line,
                                   std::string reason) {
  DelimitedRead read = ReadDelimited(lines, layout, head_line);
  ImportCandidate candidate;
  candidate.name = LayoutName(layout);
  candidate.title = std::string(DelimiterNameZh(layout.delimiter)) + "分隔 " + layout.columns.Text();
  candidate.reason = std::move(reason);
  candidate.rows = std::move(read.rows);
  candidate.report = std::move(read.report);
  return candidate;
}

ImportReading Read(ImportCandidate candidate) {
  ImportReading reading;
  reading.read = std::move(candidate);
  return reading;
}

// CSV's own order; a head that names it leaves the file CSV.
bool CsvOrder(const ColumnList& columns) {
  const ColumnList csv{{Column::kName, Column::kNorth, Column::kEast, Column::kHeight,
                        Column::kCode}};
  return columns.columns.size() <= csv.columns.size() &&
         std::equal(columns.columns.begin(), columns.columns.end(), csv.columns.begin());
}

bool SamePoints(const std::vector<ImportRow>& a, const std::vector<ImportRow>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].refused() != b[i].refused() || a[i].point.name != b[i].point.name ||
        DecimalPrefix(a[i].point.n) != DecimalPrefix(b[i].point.n) ||
        DecimalPrefix(a[i].point.e) != DecimalPrefix(b[i].point.e)) {
      return false;
    }
  }
  return true;
}

// No format fits: the refusal, in English and for a window, with the
// nearest formats and the first line each does not fit.
ImportReading NoFormat(std::string_view text, std::string first, std::string first_zh) {
  const std::vector<FormatMiss> misses = NearestMisses(text);
  std::string detail = std::move(first) + "; give the format (" + kReadableList +
                       ") or the columns (--columns, say name,n,e,z)";
  std::string zh = std::move(first_zh);
  if (!misses.empty()) {
    detail += "; nearest: " + MissesText(misses);
    zh += "\r\n最接近的格式：\r\n" + MissesTextZh(misses);
  }
  return Failure(ImportStatus::kNoFormat, std::move(detail), std::move(zh));
}

ImportReading Recognise(std::string_view text, const std::vector<std::string_view>& lines,
                        const std::optional<ColumnList>& columns) {
  if (LooksLikeDxf(text)) {
    return Failure(ImportStatus::kImportError, "DXF files can be written but not read",
                   "DXF文件只能导出，不能导入！");
  }
  const DelimitedShape shape = FindDelimitedShape(lines);
  if (columns) {
    if (!shape.delimiter) {
      return Failure(ImportStatus::kNoFormat, "no line holds a point (three fields or more, "
                                              "two of them numbers)",
                     "文件中没有坐标点行");
    }
    return Read(DelimitedCandidate(lines, {*shape.delimiter, *columns}, 0,
                                   "the columns given, fields parted by " +
                                       std::string(DelimiterName(*shape.delimiter))));
  }
  // A file chosen as CSV is read once more, by the delimited reader, so
  // its lines as a format's reader makes them are not made.
  Recognition recognition = RecogniseFormatLines(lines, false);
  const bool csv_chosen = recognition.chosen == ExchangeFormat::kCsv;
  if (shape.head_columns && !(csv_chosen && CsvOrder(*shape.head_columns))) {
    const DelimitedLayout layout{*shape.delimiter, *shape.head_columns};
    return Read(DelimitedCandidate(lines, layout, shape.head + 1,
                                   "head line " + std::to_string(shape.head + 1) +
                                       " names the columns"));
  }
  if (csv_chosen) {
    ImportCandidate csv = DelimitedCandidate(
        lines,
        {Delimiter::kComma,
         {{Column::kName, Column::kNorth, Column::kEast, Column::kHeight, Column::kCode}}},
        shape.head_columns ? shape.head + 1 : 0, recognition.candidates.front().reason);
    csv.name = "csv";
    csv.title = "CSV";
    return Read(std::move(csv));
  }
  if (recognition.chosen) {
    // Its reader has read it already, within the widths it takes.
    FormatCandidate& taken = recognition.candidates.front();
    ImportCandidate read{FormatName(taken.format), FormatTitle(taken.format), taken.reason,
                         RowsOf(std::move(taken.rows), taken.format != ExchangeFormat::kScs2002),
                         {}};
    if (taken.format != ExchangeFormat::kScs2002) CountLeftOut(text, read.report);
    return Read(std::move(read));
  }
  if (recognition.Tie()) {
    ImportReading tie = Failure(ImportStatus::kTie, "cannot tell its format: " +
                                                        CandidatesText(recognition) +
                                                        "; give the format (" + kReadableList +
                                                        ") or the columns (--columns)");
    for (FormatCandidate& c : recognition.candidates) {
      tie.candidates.push_back(
          {FormatName(c.format), FormatTitle(c.format), c.reason, RowsOf(std::move(c.rows), false),
           {}});
    }
    return tie;
  }
  if (!shape.delimiter || shape.first_point < 0) {
    return NoFormat(text, "cannot tell its format: no readable format fits it",
                    "没有一种可读入的格式与之相符");
  }
  const std::string_view first = lines[static_cast<size_t>(shape.first_point)];
  const std::vector<ColumnList> layouts =
      HeadlessLayouts(SplitDelimited(first, *shape.delimiter));
  if (layouts.empty()) {
    const std::string line = std::to_string(shape.first_point + 1);
    return NoFormat(text, "cannot tell its format: line " + line + " fits no order of name, N and E",
                    "第" + line + "行不合点名、N、E的任何排列");
  }
  std::vector<ImportCandidate> candidates;
  for (const ColumnList& layout : layouts) {
    const bool n_first = layout.Index(Column::kNorth) < layout.Index(Column::kEast);
    candidates.push_back(DelimitedCandidate(
        lines, {*shape.delimiter, layout}, 0,
        n_first ? "N first, as x,y files and PNEZD exports write it"
                : "E first, as PENZD exports write it"));
  }
  bool all_same = true;
  for (const ImportCandidate& c : candidates) all_same &= SamePoints(c.rows, candidates[0].rows);
  if (all_same) return Read(std::move(candidates.front()));
  std::string names;
  for (const ImportCandidate& c : candidates) names += (names.empty() ? "" : " or ") + c.name;
  ImportReading tie = Failure(
      ImportStatus::kTie, "cannot tell N from E: it reads as " + names +
                              "; give the columns in file order (--columns " +
                              candidates.front().name.substr(candidates.front().name.rfind(' ') + 1) +
                              " or the like)");
  tie.candidates = std::move(candidates);
  return tie;
}

}  // namespace

ImportReading ReadImportText(std::string_view bytes, const ImportRequest& request) {
  try {
    DecodedText decoded;
    if (request.decode) {
      decoded = request.decode(bytes);
      if (!decoded.ok) return Failure(ImportStatus::kText, decoded.failure, decoded.failure);
    } else {
      decoded.cp936 = std::string(bytes);
    }
    const std::string_view text = decoded.cp936;
    ImportReading reading;
    const bool given = request.format && !request.columns;
    // The lines are views into the text, which outlives the reading. A
    // format given by name lists only the lines its rows come from.
    const std::vector<std::string_view> lines =
        given ? std::vector<std::string_view>() : SplitFileLineViews(text, kMaxRecognisedLines);
    if (request.format && *request.format != ExchangeFormat::kCsv && request.columns) {
      reading = Failure(ImportStatus::kImportError, "columns go with auto or csv only");
    } else if (!request.format) {
      reading = Recognise(text, lines, request.columns);
      reading.recognised = true;
    } else if (!IsReadable(*request.format)) {
      reading = Failure(ImportStatus::kImportError, "DXF files can be written but not read",
                        "DXF文件只能导出，不能导入！");
    } else if (request.columns) {
      const DelimitedLayout layout{Delimiter::kComma, *request.columns};
      reading = Read(DelimitedCandidate(lines, layout, 0, "the columns given"));
      reading.read.name = "csv";
      reading.read.title = "CSV";
    } else {
      reading = ReadFormat(text, *request.format);
    }
    reading.utf8 = decoded.utf8;
    if (lines.size() == kMaxRecognisedLines && reading.read.report.left_out == 0) {
      // The lines past those a recognition looks at are left out, counted.
      CountLeftOut(text, reading.read.report);
    }
    const int nul = NulLine(text);
    reading.read.report.nul_line = nul;
    CheckRows(reading.read);
    for (ImportCandidate& c : reading.candidates) {
      c.report.nul_line = nul;
      CheckRows(c);
    }
    return reading;
  } catch (const std::bad_alloc&) {
    return Failure(ImportStatus::kImportError, "not enough memory to read the file");
  }
}

std::vector<PointRow> AcceptedRows(const std::vector<ImportRow>& rows) {
  std::vector<PointRow> accepted;
  accepted.reserve(rows.size());
  for (const ImportRow& row : rows) {
    if (!row.refused()) accepted.push_back(row.point);
  }
  return accepted;
}

std::vector<const CheckedRow*> AcceptedPoints(const std::vector<ImportRow>& rows) {
  std::vector<const CheckedRow*> accepted;
  accepted.reserve(rows.size());
  for (const ImportRow& row : rows) {
    if (!row.refused()) accepted.push_back(&row.check);
  }
  return accepted;
}

bool AnyCode(const std::vector<ImportRow>& rows) {
  for (const ImportRow& row : rows) {
    if (!row.refused() && !TrimText(row.point.code).empty()) return true;
  }
  return false;
}

namespace {

void Clause(std::string& text, const std::string& clause) {
  if (!text.empty()) text += "; ";
  text += clause;
}

// "1 coordinate", "2 coordinates".
std::string Count(int n, const std::string& noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

std::string Lines(const std::vector<int>& lines) {
  return (lines.size() == 1 ? "line " : "lines ") + LineRanges(lines);
}

}  // namespace

std::string ReportText(const ImportReport& r) {
  std::string text;
  if (!r.passed_over.empty()) Clause(text, "passed over " + Lines(r.passed_over));
  if (r.shortened_values > 0) {
    Clause(text, Count(r.shortened_values, "coordinate") +
                     " stored to the millimetre (decimals past the third dropped)");
  }
  if (r.shortened_codes > 0) {
    Clause(text, Count(r.shortened_codes, "feature code") + " shortened to 8 characters");
  }
  if (r.left_out > 0) {
    Clause(text, Count(r.left_out, "point line") + " from line " +
                     std::to_string(r.first_left_out) + " on left out: at most " +
                     std::to_string(kMaxRows) + " rows are read");
  }
  if (r.nul_line > 0) {
    Clause(text, "a NUL byte on line " + std::to_string(r.nul_line) +
                     " ends the text: the rest of the file is ignored");
  }
  if (!r.names_cut.empty()) Clause(text, "names cut to 8 bytes on " + Lines(r.names_cut));
  if (!r.zeroed.empty()) {
    Clause(text, "a coordinate past the bounds (-1000000..10000000) made 0 on " + Lines(r.zeroed));
  }
  if (!r.unfilled.empty()) {
    Clause(text, "a last field longer than its width left empty (a coordinate 0) on " +
                     Lines(r.unfilled));
  }
  if (r.head_stored > 0) {
    Clause(text, "line " + std::to_string(r.head_stored) +
                     " looks like a head line and was read as a point (auto passes it over)");
  }
  return text;
}

std::string ReportTextZh(const ImportReport& r) {
  std::string text;
  auto lines = [](const std::vector<int>& l) { return "第" + LineRanges(l) + "行"; };
  if (!r.passed_over.empty()) Clause(text, "跳过" + lines(r.passed_over));
  if (r.shortened_values > 0) {
    Clause(text, std::to_string(r.shortened_values) + "个坐标按毫米存储(舍去第三位以后的小数)");
  }
  if (r.shortened_codes > 0) {
    Clause(text, std::to_string(r.shortened_codes) + "个特征码截为8个字符");
  }
  if (r.left_out > 0) {
    Clause(text, "第" + std::to_string(r.first_left_out) + "行起的" + std::to_string(r.left_out) +
                     "个点未读入(至多" + std::to_string(kMaxRows) + "行)");
  }
  if (r.nul_line > 0) {
    Clause(text, "第" + std::to_string(r.nul_line) + "行含NUL字节，其后内容被忽略");
  }
  if (!r.names_cut.empty()) Clause(text, lines(r.names_cut) + "的点名截为8个字节");
  if (!r.zeroed.empty()) {
    Clause(text, lines(r.zeroed) + "有坐标超出界限(-1000000~10000000)，按0读入");
  }
  if (!r.unfilled.empty()) Clause(text, lines(r.unfilled) + "的最后一项超出宽度，未读入");
  // A head line read as a point is not said here: the window shows it as
  // its first row.
  return text;
}

namespace {

std::string RefusedText(const std::vector<ImportRow>& rows, size_t most, bool zh, ShowValue show) {
  std::string text;
  size_t shown = 0, refused = 0;
  for (const ImportRow& row : rows) {
    if (!row.refused()) continue;
    ++refused;
    if (most != 0 && shown >= most) continue;
    ++shown;
    Clause(text, (zh ? "第" + std::to_string(row.line) + "行: "
                     : "line " + std::to_string(row.line) + ": ") +
                     ProblemText(row.refusal.problem(), zh, show));
  }
  if (refused > shown) {
    Clause(text, zh ? "另有" + std::to_string(refused - shown) + "行"
                    : "and " + std::to_string(refused - shown) + " more");
  }
  return text;
}

}  // namespace

std::string RefusedRowsText(const std::vector<ImportRow>& rows, size_t most, ShowValue show) {
  return RefusedText(rows, most, false, show);
}

std::string RefusedRowsTextZh(const std::vector<ImportRow>& rows, size_t most, ShowValue show) {
  return RefusedText(rows, most, true, show);
}

}  // namespace raf
