// --transform FILE on import, convert and export: the parameter file a
// `raf transform fit` wrote, applied to the points on their way into the
// card or a file, or out of the card. Stored records are never changed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/outcome.h"
#include "geodesy/fit.h"
#include "interchange/delimited_points.h"
#include "records/point_line.h"

namespace rafcli {

using OptionalTransform = std::optional<raf::geodesy::Transform>;

// The parameter file read and checked (nothing when path is empty);
// refused (exit 1) for a file that is no parameter file or a model the
// card's plane coordinates cannot take, exit 3 when it cannot be read.
Outcome LoadTransform(const std::string& path, OptionalTransform& transform);

// New N, E (and Z for the seven-parameter model) in thousandths, as the
// card holds them. A row whose coordinates are no numbers is refused,
// naming it. Nothing is done without a transformation.
// Rows read to be stored: each complete row checked again as it now stands.
Outcome TransformRead(const OptionalTransform& t, std::vector<raf::ImportRow>& rows);
// Rows read to be written (convert).
Outcome TransformRows(const OptionalTransform& t, std::vector<raf::PointRow>& rows);
// Point lines read from the card (export).
Outcome TransformLines(const OptionalTransform& t, std::vector<raf::PointLine>& lines);

}  // namespace rafcli
