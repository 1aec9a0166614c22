#include "records/point_line.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace raf {
namespace {

constexpr PointColumn kName = kPointColumns[0];
constexpr PointColumn kCode = kPointColumns[1];
constexpr PointColumn kNorth = kPointColumns[2];
constexpr PointColumn kEast = kPointColumns[3];
constexpr PointColumn kHeight = kPointColumns[4];

std::string_view FieldView(std::string_view line, PointColumn field) {
  if (line.size() <= field.start) return {};
  const size_t width = std::min(field.width - 1, line.size() - field.start);
  return TrimView(std::string_view(line.data() + field.start, width));
}

std::string ReadField(std::string_view line, PointColumn field) {
  return std::string(FieldView(line, field));
}

}  // namespace

std::string TrimText(std::string_view text) { return std::string(TrimView(text)); }

std::optional<PointLine> MakePointLine(std::string_view name, std::string_view code,
                                       std::string_view n, std::string_view e,
                                       std::string_view z) {
  const std::array<std::string_view, 5> values{name, code, n, e, z};
  const std::array<PointColumn, 5>& fields = kPointColumns;
  PointLine line;
  line.reserve(kPointLineLength);
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i].size() > fields[i].width) return std::nullopt;
    line.append(values[i]);
    line.append(fields[i].width - values[i].size(), ' ');
  }
  return line;
}

bool PutPointLineValues(std::string_view name, std::string_view code, std::string_view n,
                        std::string_view e, std::string_view z, std::string& name_out,
                        std::string& code_out, std::string& n_out, std::string& e_out,
                        std::string& z_out) {
  const std::array<std::string_view, 5> values{name, code, n, e, z};
  const std::array<PointColumn, 5>& fields = kPointColumns;
  const std::array<std::string*, 5> out{&name_out, &code_out, &n_out, &e_out, &z_out};
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i].size() > fields[i].width) return false;
  }
  for (size_t i = 0; i < values.size(); ++i) {
    // The blanks MakePointLine adds are trimmed away again.
    out[i]->assign(TrimView(values[i].substr(0, fields[i].width - 1)));
  }
  return true;
}

std::optional<PointValues> PointLineValues(std::string_view name, std::string_view code,
                                           std::string_view n, std::string_view e,
                                           std::string_view z) {
  PointValues read;
  if (!PutPointLineValues(name, code, n, e, z, read[0], read[1], read[2], read[3], read[4])) {
    return std::nullopt;
  }
  return read;
}

std::string PointLineName(std::string_view line) { return ReadField(line, kName); }
std::string PointLineCode(std::string_view line) { return ReadField(line, kCode); }
std::string PointLineN(std::string_view line) { return ReadField(line, kNorth); }
std::string PointLineE(std::string_view line) { return ReadField(line, kEast); }
std::string PointLineZ(std::string_view line) { return ReadField(line, kHeight); }

PointLineFields PointLineViews(std::string_view line) {
  return {FieldView(line, kName), FieldView(line, kCode), FieldView(line, kNorth),
          FieldView(line, kEast), FieldView(line, kHeight)};
}

}  // namespace raf
