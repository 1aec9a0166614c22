// The five values of a PointLine side by side, so that reader tests can
// compare a whole point in one line and print it when it differs.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "records/point_line.h"

namespace raf {

struct Fields {
  std::string name, code, n, e, z;
  friend bool operator==(const Fields&, const Fields&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Fields& f) {
    return os << "{name '" << f.name << "', code '" << f.code << "', N '" << f.n << "', E '" << f.e
              << "', Z '" << f.z << "'}";
  }
};

inline Fields ReadBack(std::string_view line) {
  return {PointLineName(line), PointLineCode(line), PointLineN(line), PointLineE(line),
          PointLineZ(line)};
}

// What one of the formats' writers appends for the line, on its own.
inline std::string Written(void (*append)(std::string&, std::string_view), std::string_view line) {
  std::string out;
  append(out, line);
  return out;
}

// A PointLine of the five values; the test fails when they do not fit.
inline PointLine LineOf(const Fields& f) {
  return MakePointLine(f.name, f.code, f.n, f.e, f.z).value_or("values do not fit");
}

}  // namespace raf
