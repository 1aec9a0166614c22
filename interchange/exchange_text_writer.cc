#include "interchange/exchange_text_writer.h"

#include <charconv>

#include "interchange/formats/dxf.h"
#include "interchange/formats/field_limited.h"

namespace raf {
namespace {

struct Column {
  size_t start, width;
};
constexpr Column kName{0, 9}, kCode{9, 9}, kNorth{18, 12}, kEast{30, 12}, kHeight{42, 12};

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

// The field as PointLineName and the others read it, as a view.
std::string_view FieldView(std::string_view line, Column column) {
  if (line.size() <= column.start) return {};
  return Trim(line.substr(column.start, column.width - 1));
}

struct Fields {
  std::string_view name, code, n, e, z;
  explicit Fields(std::string_view line)
      : name(FieldView(line, kName)),
        code(FieldView(line, kCode)),
        n(FieldView(line, kNorth)),
        e(FieldView(line, kEast)),
        z(FieldView(line, kHeight)) {}
  std::string_view Of(PointField field) const {
    switch (field) {
      case PointField::kName:
        return name;
      case PointField::kCode:
        return code;
      case PointField::kNorth:
        return n;
      case PointField::kEast:
        return e;
      case PointField::kHeight:
        return z;
    }
    return {};
  }
};

void AppendNumber(std::string& out, size_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void AppendFieldLimited(std::string& out, const Fields& f, const FieldLayout& layout) {
  out += f.Of(layout.fields[0]);
  for (size_t i = 1; i < layout.fields.size(); ++i) {
    out += ',';
    out += f.Of(layout.fields[i]);
  }
}

void AppendQuoted(std::string& out, std::string_view value) {
  out += '"';
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendCsv(std::string& out, const Fields& f) {
  AppendQuoted(out, f.name);
  for (std::string_view v : {f.n, f.e, f.z}) {
    out += ',';
    AppendQuoted(out, v);
  }
  if (!f.code.empty()) {
    out += ',';
    AppendQuoted(out, f.code);
  }
}

void AppendDxf(std::string& out, const Fields& f) {
  const auto place = [&] {
    out += "\r\n10\r\n";
    out += f.e;
    out += "\r\n20\r\n";
    out += f.n;
    out += "\r\n30\r\n";
    out += f.z;
    out += "\r\n";
  };
  out += "0\r\nPOINT\r\n8\r\npoint";
  place();
  out += "0\r\nTEXT\r\n8\r\nPT#";
  place();
  out += "40\r\n0.2\r\n1\r\n";
  out += f.name;
}

void AppendScs2002Block(std::string& out, const Fields& f, bool last) {
  const size_t start = out.size();
  for (std::string_view v : {f.name, f.code, f.n, f.e, f.z}) {
    out += v;
    out += "\r\n";
  }
  if (!last) return;
  // The last block loses its trailing blanks and line ends, and the closing
  // E follows without a line end of its own.
  while (out.size() > start && IsTrimmed(out.back())) out.pop_back();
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
    if (format == ExchangeFormat::kBdt) {
      out += line;
      out += "\r\n";
      continue;
    }
    const Fields f(line);
    switch (format) {
      case ExchangeFormat::kPts:
        AppendFieldLimited(out, f, kPtsLayout);
        break;
      case ExchangeFormat::kScs2002:
        AppendScs2002Block(out, f, i + 1 == lines.size());
        continue;  // the block holds its own line ends
      case ExchangeFormat::kSv300:
        AppendNumber(out, i + 1);
        out += ',';
        AppendFieldLimited(out, f, kSv300Layout);
        break;
      case ExchangeFormat::kCass:
        AppendFieldLimited(out, f, kCassLayout);
        break;
      case ExchangeFormat::kCsv:
        AppendCsv(out, f);
        break;
      case ExchangeFormat::kDxf:
        AppendDxf(out, f);
        break;
      case ExchangeFormat::kBdt:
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
    const Fields f(line);
    if (f.name.empty() || f.n.empty() || f.e.empty()) continue;
    // The line MakePointLine gives from the trimmed fields; the read-back
    // fields are at most 8 and 11 bytes, so it always fits and nothing is cut.
    char rebuilt[kPointLineLength];
    size_t at = 0;
    const std::string_view z = f.z.empty() ? std::string_view("0.000") : f.z;
    for (const auto& [value, column] :
         {std::pair{f.name, kName}, std::pair{f.code, kCode}, std::pair{f.n, kNorth},
          std::pair{f.e, kEast}, std::pair{z, kHeight}}) {
      value.copy(rebuilt + at, value.size());
      for (size_t k = value.size(); k < column.width; ++k) rebuilt[at + k] = ' ';
      at += column.width;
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
