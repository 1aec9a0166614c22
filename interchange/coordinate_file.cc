#include "interchange/coordinate_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <tuple>
#include <utility>

#include "interchange/decimal_prefix.h"
#include "interchange/delimited_points.h"
#include "interchange/exchange_text_writer.h"
#include "interchange/formats/csv.h"
#include "interchange/formats/dxf.h"
#include "interchange/formats/field_limited.h"
#include "interchange/formats/scs2002.h"
#include "interchange/split_file_lines.h"
#include "records/job_record.h"
#include "store/fixed_value.h"

namespace raf {
namespace {

ReadResult ImportError(std::string detail, bool io_failure = false) {
  ReadResult result;
  result.status = ReadStatus::kImportError;
  result.detail = std::move(detail);
  result.io_failure = io_failure;
  return result;
}

std::string LineNumber(size_t index) { return "line " + std::to_string(index + 1); }

ReadResult ReadScs2002Text(const std::vector<std::string>& lines) {
  Scs2002Read read = ReadScs2002File(lines);
  if (read.status == Scs2002Read::kLayoutMismatch) {
    ReadResult result;
    result.status = ReadStatus::kLayoutMismatch;
    return result;
  }
  if (read.status == Scs2002Read::kValueTooLong) {
    return ImportError("point " + std::to_string(read.failed_block + 1) +
                       ": a name or feature code longer than 9 characters");
  }
  ReadResult result;
  if (read.lines.size() > static_cast<size_t>(kMaxRows)) read.lines.resize(kMaxRows);
  result.lines = std::move(read.lines);
  return result;
}

// Line bytes converted to a PointLine by a line reader; nullopt when the line
// fails the read.
std::optional<PointLine> ReadLine(const std::string& line, ExchangeFormat format) {
  switch (format) {
    case ExchangeFormat::kPts:
      return ReadPtsLine(line);
    case ExchangeFormat::kSv300:
      return ReadSv300Line(line);
    case ExchangeFormat::kCass:
      return ReadCassLine(line);
    case ExchangeFormat::kCsv:
      return ReadCsvLine(line);
    default:
      return line;  // BDT: the line is the PointLine
  }
}

std::string LineFailure(ExchangeFormat format) {
  if (format == ExchangeFormat::kSv300) return "an SV300 line holds no comma";
  return "a value too long for its field (name or code over 9 characters, coordinate over 12)";
}

// ParseFixed reads the whole part from at most seven characters before the
// point and knows no exponent, so a number text can be stored as another
// number than it says: 00000012.5 as 1.250, 1e3 as 1.000. Such a text is
// refused: one whose stored value is more than the dropped thousandth away
// from the value it reads as, where it is a number text as a whole or has
// more than seven characters before the point. Other texts keep ParseFixed's
// reading (a head line's "Northing" is 0, 1.2.3 is 1.230).
bool ParsesFaithfully(const std::string& text, double value) {
  const FixedValue fixed = ParseFixed(text);
  const double stored = fixed.whole + fixed.thousandths / 1000.0;
  if (std::fabs(stored - value) < 0.0015) return true;
  const size_t point = text.find('.');
  const bool long_whole = (point == std::string::npos ? text.size() : point) > 7;
  return !long_whole && DecimalPrefixLength(text) != text.size();
}

bool InStorableRange(const std::string& text) {
  const double v = DecimalPrefix(text);
  return CoordinateInRange(v) && ParsesFaithfully(text, v);
}

struct TrimmedRow {
  std::string name, n, e, z;
  bool Complete() const { return !name.empty() && !n.empty() && !e.empty(); }
};

TrimmedRow Trimmed(const PointRow& row) {
  return {TrimText(row.name), TrimText(row.n), TrimText(row.e), TrimText(row.z)};
}

}  // namespace

// --- Reading ------------------------------------------------------------------

ReadResult ReadCoordinateText(std::string_view bytes, ExchangeFormat format) {
  if (!IsReadable(format)) return ImportError("DXF files cannot be read");
  return ReadCoordinateLines(SplitFileLines(bytes), format);
}

ReadResult ReadCoordinateLines(const std::vector<std::string>& lines, ExchangeFormat format) {
  if (!IsReadable(format)) return ImportError("DXF files cannot be read");
  if (format == ExchangeFormat::kScs2002) return ReadScs2002Text(lines);

  // Lines past the last row are dropped before any is converted, so they
  // cannot fail the read.
  const size_t rows = std::min(lines.size(), static_cast<size_t>(kMaxRows));
  ReadResult result;
  result.lines.reserve(rows);
  for (size_t i = 0; i < rows; ++i) {
    std::optional<PointLine> line = ReadLine(lines[i], format);
    if (!line) return ImportError(LineNumber(i) + ": " + LineFailure(format));
    result.lines.push_back(std::move(*line));
  }
  return result;
}

ReadResult ReadFileBytes(const std::string& path, std::string& bytes) {
  try {
    const std::u8string u8(path.begin(), path.end());
    const std::filesystem::path file(u8);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::is_directory(status)) {
      return ImportError("cannot read " + path + ": it is a folder", true);
    }
    // A device or a FIFO is never opened: it may not end, or opening it may wait.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      return ImportError("cannot read " + path + ": it is no regular file (a device or a FIFO)");
    }
    const std::string too_large = path + " is larger than " +
                                  std::to_string(kMaxImportFileBytes >> 20) +
                                  " MiB, more than the points of a job can take";
    if (std::filesystem::exists(status)) {
      const std::uintmax_t size = std::filesystem::file_size(file, ec);
      if (!ec && size > kMaxImportFileBytes) return ImportError(too_large);
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return ImportError("cannot open " + path, true);
    bytes.clear();
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
      bytes.append(buffer, static_cast<size_t>(in.gcount()));
      // A file that grows while it is read is still read no further.
      if (bytes.size() > kMaxImportFileBytes) {
        bytes.clear();
        return ImportError(too_large);
      }
    }
    if (in.bad()) return ImportError("cannot read " + path, true);
    return ReadResult();
  } catch (const std::bad_alloc&) {
    return ImportError("not enough memory to read " + path);
  }
}

ReadResult ReadCoordinateFile(const std::string& path, ExchangeFormat format) {
  std::string bytes;
  ReadResult read = ReadFileBytes(path, bytes);
  if (read.status != ReadStatus::kRead) return read;
  try {
    return ReadCoordinateText(bytes, format);
  } catch (const std::bad_alloc&) {
    return ImportError("not enough memory to read " + path);
  }
}

std::vector<PointRow> RowsFromLines(const std::vector<PointLine>& lines) {
  std::vector<PointRow> rows;
  rows.reserve(lines.size());
  for (const PointLine& line : lines) {
    rows.push_back({PointLineName(line), PointLineN(line), PointLineE(line), PointLineZ(line),
                    PointLineCode(line)});
  }
  return rows;
}

// --- Writing ------------------------------------------------------------------

JobPoints ReadJobPoints(RecordArea& area, FileNo file) {
  JobPoints points;
  for (const std::optional<JobRecord>& record : area.ListRecords(file)) {
    if (!record) continue;
    const RecordKind kind = static_cast<RecordKind>((*record)[0]);
    if (kind != RecordKind::kCrd && kind != RecordKind::kStn && kind != RecordKind::kPt) continue;
    if (std::optional<PointLine> line = RecordPointLine(*record)) {
      points.lines.push_back(std::move(*line));
      points.kinds.push_back((*record)[0]);
    } else {
      ++points.skipped;
    }
  }
  if (area.HadTransferFailure()) points.result = kTransferFailed;
  return points;
}

BuildResult BuildPointList(const std::vector<PointRow>& rows) {
  BuildResult result;
  auto cut = [](const std::string& text) { return text.substr(0, 11); };
  for (size_t i = 0; i < rows.size(); ++i) {
    const PointRow& row = rows[i];
    if (TrimText(row.name).empty() || TrimText(row.n).empty() || TrimText(row.e).empty()) continue;
    const std::string z = row.z.empty() ? std::string("0.000") : row.z;
    std::optional<PointLine> line = MakePointLine(row.name, row.code, cut(row.n), cut(row.e), cut(z));
    if (!line) {
      result.lines.clear();
      result.failed_row = static_cast<int>(i);
      return result;
    }
    result.lines.push_back(std::move(*line));
  }
  return result;
}

std::string WriteCoordinateText(const std::vector<PointLine>& lines, ExchangeFormat format) {
  return WriteExchangeText(lines, format);
}

std::string WriteDxfWithHeader(const std::vector<PointLine>& lines) {
  return DxfHeaderSection(lines) + WriteCoordinateText(lines, ExchangeFormat::kDxf);
}

// --- Storing ------------------------------------------------------------------

std::optional<RowRefused> RowRefusal(const PointRow& row) {
  const TrimmedRow trimmed = Trimmed(row);
  if (!trimmed.Complete()) return std::nullopt;
  // The reasons leave the text out: it is the card's or the file's bytes,
  // and the grid shows it beside the reason. The name goes by the rule the
  // readers refuse a file's names by, so that a row the reader refused
  // stays refused in the grid until its name is corrected.
  if (!NameProblem(trimmed.name).ok()) {
    return RowRefused{trimmed.name,
                      trimmed.name.size() > 8
                          ? "点名超过8个字符(一个汉字占2个)，无法导入"
                          : "点名含有不能用的字符(只能用数字、字母、汉字和.-#$%!&@+*/)，无法导入",
                      RowField::kName};
  }
  const std::tuple<const char*, const std::string*, RowField> coordinates[] = {
      {"N", &trimmed.n, RowField::kN}, {"E", &trimmed.e, RowField::kE},
      {"Z", &trimmed.z, RowField::kZ}};
  for (const auto& [axis, text, field] : coordinates) {
    if (text->empty() || InStorableRange(*text)) continue;
    const bool in_range = CoordinateInRange(DecimalPrefix(*text));
    return RowRefused{*text,
                      std::string(axis) +
                          (in_range ? "坐标无法按原值存储(整数部分至多7位, 不带指数)，无法导入"
                                    : "坐标超出最大范围(-999999.999m~9999999.999m)，无法导入"),
                      field};
  }
  return std::nullopt;
}

RangeCheck CheckRowRanges(const std::vector<PointRow>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (std::optional<RowRefused> refused = RowRefusal(rows[i])) {
      return {static_cast<int>(i), std::move(refused->value), refused->field};
    }
  }
  return {};
}

std::string RangeCheckMessage(const RangeCheck& check) {
  const std::string row = "第" + std::to_string(check.row + 1) + "行的";
  if (check.field == RowField::kName) {
    return row + "点名 " + check.value +
           (check.value.size() > 8 ? " 超过8个字符:\r\n(一个汉字占2个)\r\n无法导入!"
                                   : " 含有不能用的字符:\r\n(只能用数字、字母、汉字和.-#$%!&@+*/)\r\n无法导入!");
  }
  const std::string head = row + "坐标 " + check.value;
  if (CoordinateInRange(DecimalPrefix(check.value))) {
    // In range, but a text that would be stored as another number.
    return head + " 无法按原值存储:\r\n(整数部分至多7位, 不带指数)\r\n无法导入!";
  }
  return head + " 超出最大范围:\r\n(-999999.999m~9999999.999m)\r\n无法导入!";
}

StoreRowsResult StoreRows(RecordArea& area, FileNo file, const std::vector<PointRow>& rows) {
  StoreRowsResult result;
  if (const RangeCheck check = CheckRowRanges(rows); check.row >= 0) {
    result.failed_row = check.row;
    result.failure = kRefused;
    return result;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const TrimmedRow row = Trimmed(rows[i]);
    if (!row.Complete()) continue;
    const JobRecord record =
        PointRecord(row.name, ParseFixed(row.n), ParseFixed(row.e), ParseFixed(row.z));
    const StoreResult stored = area.AppendRecord(file, record);
    if (stored != kDone) {
      result.failed_row = static_cast<int>(i);
      result.failure = stored;
      return result;
    }
    ++result.stored;
  }
  return result;
}

}  // namespace raf
