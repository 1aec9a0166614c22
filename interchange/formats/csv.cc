/*
 * Writes a point line as quoted comma-separated text and reads such text back. ReadCsvLine leaves
 * the cutting and the default coordinates to CsvValues, and builds the point line while that
 * object, which its views may point into, is still alive.
 */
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
