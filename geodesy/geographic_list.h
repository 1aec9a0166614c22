// A list of latitudes and longitudes read for a projection: one point a
// line, its fields split at commas, else tabs, else blanks. A head line
// names the columns (name/点名, lat/latitude/B/纬度, lon/longitude/L/经度,
// h/height/z/高程, code/编码); without one they are name, the CRS's two axes in its order
// (latitude first for EPSG:4490), then height and code when there. A head
// word "dd.mmss" makes the angles dd.mmss; DMS reads as it stands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geodesy/point_conversion.h"
#include "geodesy/projection.h"
#include "interchange/delimited_points.h"

namespace raf::geo {

struct GeographicList {
  std::vector<ImportRow> rows;  // N, E as the projection gives them, to the millimetre
  std::vector<int> skipped;     // lines left out (skip_bad)
  // When not empty: the first line that cannot be read or projected, and
  // why ("line 3: lat 95.5: the point does not project: ..."); rows is
  // empty then.
  std::string error;
  // The same failure as a code, for a front end to say in its own words:
  // the line (from 1) and why its point gives no N and E.
  int error_line = 0;
  ProjectedPoint error_point;
  bool dd_mmss = false;
};
GeographicList ReadGeographicList(std::string_view cp936_text, const Projection& projection,
                                  bool skip_bad);

}  // namespace raf::geo
