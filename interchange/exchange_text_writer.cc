#include "interchange/exchange_text_writer.h"

#include "interchange/format_table.h"

namespace raf {

std::string WriteExchangeText(const std::vector<PointLine>& lines, ExchangeFormat format) {
  std::string out;
  const FormatEntry* entry = FindFormat(format);
  if (entry == nullptr) return out;
  out.reserve(64 + lines.size() * entry->point_text_size);
  if (entry->write_head != nullptr) entry->write_head(out, lines.size());
  for (size_t i = 0; i < lines.size(); ++i) entry->write_point(out, lines[i], i, lines.size());
  if (entry->write_tail != nullptr) entry->write_tail(out);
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
