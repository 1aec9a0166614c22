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
  // Name, N, E, Z and code; fields after the fifth are not looked at.
  std::string_view fields[5];
  CommaFields reader(line);
  for (std::string_view& field : fields) {
    if (!reader.Next(field)) break;
    field = TrimView(field);
  }
  auto coordinate = [&](size_t i) {
    return fields[i].empty() ? std::string_view("0.000") : fields[i];
  };
  return MakePointLine(fields[0], fields[4], coordinate(1), coordinate(2), coordinate(3));
}

}  // namespace raf
