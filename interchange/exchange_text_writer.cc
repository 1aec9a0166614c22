#include "interchange/exchange_text_writer.h"

#include <charconv>

#include "interchange/formats/csv.h"
#include "interchange/formats/dxf.h"
#include "interchange/formats/field_limited.h"
#include "interchange/formats/scs2002.h"

namespace raf {
namespace {

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

void AppendNumber(std::string& out, size_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// The last block loses its trailing blanks and line ends, and the closing
// E follows without a line end of its own.
void EndScs2002File(std::string& out, size_t last_block) {
  while (out.size() > last_block && IsTrimmed(out.back())) out.pop_back();
  out += "\r\nE";
}

// Bytes of one point's text, a little more than most take, for the reserve.
size_t PointTextSize(ExchangeFormat format) {
  switch (format) {
    case ExchangeFormat::kBdt:
      return 56;
    case ExchangeFormat::kCsv:
      return 72;
    case ExchangeFormat::kDxf:
      return 160;
    default:
      return 64;
  }
}

}  // namespace

std::string WriteExchangeText(const std::vector<PointLine>& lines, ExchangeFormat format) {
  std::string out;
  out.reserve(64 + lines.size() * PointTextSize(format));
  if (format == ExchangeFormat::kDxf) out += kDxfHead;
  if (format == ExchangeFormat::kScs2002 && !lines.empty()) {
    AppendNumber(out, lines.size());
    out += "\r\n";
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const PointLine& line = lines[i];
    switch (format) {
      case ExchangeFormat::kBdt:
        out += line;
        break;
      case ExchangeFormat::kPts:
        AppendFieldLimitedLine(out, line, kPtsLayout);
        break;
      case ExchangeFormat::kScs2002: {
        const size_t start = out.size();
        AppendScs2002Block(out, line);
        if (i + 1 == lines.size()) EndScs2002File(out, start);
        continue;  // the block holds its own line ends
      }
      case ExchangeFormat::kSv300:
        AppendNumber(out, i + 1);
        out += ',';
        AppendFieldLimitedLine(out, line, kSv300Layout);
        break;
      case ExchangeFormat::kCass:
        AppendFieldLimitedLine(out, line, kCassLayout);
        break;
      case ExchangeFormat::kCsv:
        AppendCsvLine(out, line);
        break;
      case ExchangeFormat::kDxf:
        AppendDxfPointEntities(out, line);
        break;
    }
    out += "\r\n";
  }
  if (format == ExchangeFormat::kDxf) out += kDxfTail;
  return out;
}

std::vector<PointLine> ExportPointList(std::vector<PointLine> lines) {
  size_t kept = 0;
  for (PointLine& line : lines) {
    const PointLineFields f = PointLineViews(line);
    if (f.name.empty() || f.n.empty() || f.e.empty()) continue;
    // The line MakePointLine gives from the trimmed fields; the read-back
    // fields are at most 8 and 11 bytes, so it always fits and nothing is cut.
    char rebuilt[kPointLineLength];
    size_t at = 0;
    const std::string_view z = f.z.empty() ? std::string_view("0.000") : f.z;
    const std::string_view values[] = {f.name, f.code, f.n, f.e, z};
    for (size_t i = 0; i < kPointColumns.size(); ++i) {
      const std::string_view value = values[i];
      value.copy(rebuilt + at, value.size());
      for (size_t k = value.size(); k < kPointColumns[i].width; ++k) rebuilt[at + k] = ' ';
      at += kPointColumns[i].width;
    }
    const std::string_view made(rebuilt, sizeof rebuilt);
    if (line != made) line.assign(made);
    if (&lines[kept] != &line) lines[kept] = std::move(line);
    ++kept;
  }
  lines.resize(kept);
  return lines;
}

}  // namespace raf
