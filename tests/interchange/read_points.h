// The points of a reading as five values each, for tests that compare what
// a file read into.
#pragma once

#include <vector>

#include "interchange/coordinate_file.h"
#include "tests/interchange/point_fields.h"

namespace raf {

inline std::vector<Fields> Points(const ReadResult& result) {
  std::vector<Fields> points;
  for (const PointLine& line : result.lines) points.push_back(ReadBack(line));
  return points;
}

}  // namespace raf
