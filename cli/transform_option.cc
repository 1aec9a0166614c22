#include "cli/transform_option.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "cli/exchange_reasons.h"
#include "geodesy/point_conversion.h"
#include "interchange/coordinate_read.h"
#include "interchange/row_check.h"
#include "platform/import_file_reading.h"
#include "store/cp936.h"

namespace rafcli {
namespace {

using raf::geodesy::Coordinates;
using raf::geodesy::Model;
using raf::geodesy::Transform;

using raf::geo::TransformTexts;

Outcome NotNumbers(const std::string& where) {
  return Refused(where +
                 ": its coordinates are not numbers; --transform cannot apply to it; "
                 "nothing done");
}

}  // namespace

Outcome LoadTransform(const std::string& path, OptionalTransform& transform) {
  transform.reset();
  if (path.empty()) return Done();
  std::string bytes;
  const raf::ReadResult read = raf::ReadFileBytes(path, bytes);
  if (read.status != raf::ReadStatus::kRead) {
    const std::string message = "--transform " + ReasonText(read.reason);
    return read.reason.io_failure() ? IoFailure(message) : Refused(message);
  }
  std::string error;
  transform = raf::geodesy::ReadParameterFile(bytes, error);
  if (!transform) return Refused("--transform " + path + ": " + error);
  if (!raf::geo::AppliesToPlane(*transform)) {
    transform.reset();
    return Refused("--transform " + path +
                   ": a seven-parameter transformation by latitude and longitude does not "
                   "apply to the plane N, E of the card; fit it on geocentric X, Y, Z");
  }
  return Done();
}

Outcome TransformRead(const OptionalTransform& t, std::vector<raf::ImportRow>& rows) {
  if (!t) return Done();
  for (raf::ImportRow& row : rows) {
    if (row.refused() || !row.check.complete || row.check.refused) continue;
    raf::PointRow& p = row.point;
    if (!TransformTexts(*t, p.n, p.e, p.z)) return NotNumbers("line " + std::to_string(row.line));
    // The name as the first check took it; the coordinates as they now are.
    raf::CheckedRow again = raf::CheckRow(p, raf::RowCheck::kAsRead);
    if (again.refused) {
      row.check = std::move(again);
    } else {
      row.check.point.n = again.point.n;
      row.check.point.e = again.point.e;
      row.check.point.z = again.point.z;
    }
  }
  return Done();
}

Outcome TransformRows(const OptionalTransform& t, std::vector<raf::PointRow>& rows) {
  if (!t) return Done();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!TransformTexts(*t, rows[i].n, rows[i].e, rows[i].z)) {
      return NotNumbers("row " + std::to_string(i + 1) + " (" + raf::ShowCp936(rows[i].name) + ")");
    }
  }
  return Done();
}

Outcome TransformLines(const OptionalTransform& t, std::vector<raf::PointLine>& lines) {
  if (!t) return Done();
  for (raf::PointLine& line : lines) {
    const std::string name = raf::PointLineName(line), code = raf::PointLineCode(line);
    std::string n = raf::PointLineN(line), e = raf::PointLineE(line), z = raf::PointLineZ(line);
    if (!TransformTexts(*t, n, e, z)) return NotNumbers("point " + raf::ShowCp936(name));
    std::optional<raf::PointLine> made = raf::MakePointLine(name, code, n, e, z);
    if (!made) {
      return Refused("point " + raf::ShowCp936(name) + ": transformed to N " + n + ", E " + e +
                     ", which do not fit a point line; nothing written");
    }
    line = std::move(*made);
  }
  return Done();
}

}  // namespace rafcli
