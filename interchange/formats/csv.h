// Comma-separated text (filter index 6): one line per point,
//
//   "name","N","E","Z"            or, with a feature code,
//   "name","N","E","Z","code"
//
// Every field is enclosed in double quotes and a double quote inside a value
// is doubled, so any value within the PointLine's capacity reads back the
// same (commas and blanks inside a value included). The reader cuts the line
// with SplitCommaText, so it also takes bare fields; a missing N, E or Z is
// 0.000. It imposes no width: a name or code over 9 bytes or a coordinate
// over 12 does not fit a PointLine and fails the read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "interchange/comma_text.h"
#include "records/point_line.h"

namespace raf {

// The point's line appended to out, without a line end.
void AppendCsvLine(std::string& out, std::string_view line);
std::optional<PointLine> ReadCsvLine(std::string_view line);  // nullopt: a value too long

// The five values ReadCsvLine places, as views: name, code, N, E, Z, each
// trimmed, an empty or missing coordinate 0.000. A view may point into the
// reader's copy of a quoted field, so the values stay where they are made.
struct CsvValues {
  explicit CsvValues(std::string_view line);
  CsvValues(const CsvValues&) = delete;
  CsvValues& operator=(const CsvValues&) = delete;
  std::string_view name, code, n, e, z;

 private:
  CommaFields reader_;
};

}  // namespace raf
