#include "interchange/formats/csv.h"

#include <vector>

#include "interchange/comma_text.h"

namespace raf {
namespace {

std::string Quoted(std::string_view value) {
  std::string text = "\"";
  for (char c : value) {
    if (c == '"') text += '"';
    text += c;
  }
  text += '"';
  return text;
}

}  // namespace

std::string CsvLine(std::string_view line) {
  std::string text = Quoted(PointLineName(line)) + "," + Quoted(PointLineN(line)) + "," +
                     Quoted(PointLineE(line)) + "," + Quoted(PointLineZ(line));
  const std::string code = PointLineCode(line);
  if (!code.empty()) text += "," + Quoted(code);
  return text;
}

std::optional<PointLine> ReadCsvLine(std::string_view line) {
  const std::vector<std::string> fields = SplitCommaText(line);
  auto field = [&](size_t i) { return i < fields.size() ? TrimText(fields[i]) : std::string(); };
  auto coordinate = [&](size_t i) {
    std::string value = field(i);
    return value.empty() ? std::string("0.000") : value;
  };
  return MakePointLine(field(0), field(4), coordinate(1), coordinate(2), coordinate(3));
}

}  // namespace raf
