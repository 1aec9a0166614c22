// The promise of the three field-limited readers (PTS, SV300, CASS5.X): a
// whole PointLine whose fields are no wider than the reader takes, 8 for
// name and code and 11 for coordinates.
#pragma once

#include <optional>

#include "fuzz/fuzz_check.h"
#include "records/point_line.h"

namespace raf::fuzz {

inline void RequireFieldLimited(const std::optional<PointLine>& point) {
  Require(point.has_value(), "a point");
  Require(point->size() == kPointLineLength, "a PointLine of 54 characters");
  Require(PointLineName(*point).size() <= 8 && PointLineCode(*point).size() <= 8, "name and code widths");
  Require(PointLineN(*point).size() <= 11 && PointLineE(*point).size() <= 11 && PointLineZ(*point).size() <= 11,
          "coordinate widths");
}

}  // namespace raf::fuzz
