// Points converted on their way into or out of the card, the same for raf
// and for the windows: a point's N and E projected, its N, E and Z moved by
// a fitted transformation, a list of common points read, each a code and
// the fields that say what failed; each front end says it in its own words.
// Values are written to the millimetre, as the card holds them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/angles.h"
#include "geodesy/fit.h"
#include "geodesy/projection.h"
#include "interchange/point_row.h"

namespace raf::geo {

// text without the blanks and control characters at its ends.
std::string_view TrimmedText(std::string_view text);
// A finite decimal number, blanks around it and a '+' before it allowed, as
// the common points and the rows read carry them.
bool ReadNumber(std::string_view text, double& value);
// The value to so many decimals; a value that rounds to nought has no sign.
std::string FixedText(double value, int decimals);
// To the millimetre, as the card holds it ("%.3f").
std::string MillimetreText(double value);

// Why a point gives no projected N and E.
enum class ProjectFault {
  kNone,
  kNoAngle,         // a latitude or longitude is no angle (field says which)
  kOutsideDegrees,  // latitude beyond ±90 or longitude beyond -180..360
  kNotProjected,    // PROJ refused it (why)
};
struct ProjectedPoint {
  ProjectFault fault = ProjectFault::kNone;
  int field = 0;     // kNoAngle: 0 the first text, 1 the second
  std::string why;   // kNotProjected: PROJ's reason
  std::string n, e;  // kNone: the result, to the millimetre
};
// The point whose two coordinates are first and second projected. From a
// geographic CRS they are its two axes in its order (latitude first for
// EPSG:4490), read as angles in form; from a plane CRS they are N and E,
// read as numbers from their start as the readers left them (none is 0).
ProjectedPoint ProjectPoint(const Projection& projection, std::string_view first,
                            std::string_view second, AngleForm form = AngleForm::kDegrees);
// From a geographic CRS: latitude and longitude as texts (field 0 the
// latitude, 1 the longitude).
ProjectedPoint ProjectLatLon(const Projection& projection, std::string_view latitude,
                             std::string_view longitude, AngleForm form);

// A coordinate of more than 11 characters would lose its last digits in a
// point line's field (one that read 38528799.742 gives back 38528799.74):
// "N value" or "E value" when one is that long, else empty.
std::string TooLongCoordinate(const std::string& n, const std::string& e);

// A parameter file's transformation that takes plane N, E as the card holds
// them: false for a seven-parameter one by latitude and longitude.
bool AppliesToPlane(const geodesy::Transform& t);
// The texts n, e, z replaced by the transformed values (Z only by the
// seven-parameter model; the plane models keep it); false, nothing
// changed, when N or E, or a Z given, is no number. An empty Z is 0.
bool TransformTexts(const geodesy::Transform& t, std::string& n, std::string& e, std::string& z);

// Rows of a grid converted as they stand, in order; the first that does not
// convert stops it, the rows then unchanged. Rows without N and E are left
// as they are.
// kNoNumber: N or E (or a Z given, for a transformation) is no number.
enum class RowFault { kNone, kProject, kTooLong, kNoNumber };
struct RowsConverted {
  RowFault fault = RowFault::kNone;
  int row = -1;              // the row that failed, from 0
  ProjectedPoint projected;  // kProject: why
  std::string value;         // kTooLong: "N value" or "E value"
};
RowsConverted ProjectRows(const Projection& projection, std::vector<PointRow>& rows,
                          AngleForm form = AngleForm::kDegrees);
RowsConverted TransformRows(const geodesy::Transform& t, std::vector<PointRow>& rows);

// Common points, a line each: name, N, E[, Z], N', E'[, Z'].
enum class PairFault {
  kNone,
  kFieldCount,    // not 5 or 7 fields (fields)
  kOtherColumns,  // not as many as the lines above (fields, columns)
  kNotThreeD,     // the seven-parameter fit takes 7 fields
  kNoNumber,      // field (from 1) value is no number
};
struct PairsRead {
  PairFault fault = PairFault::kNone;
  int line = 0;  // the line (from 1) that failed
  size_t fields = 0, columns = 0, field = 0;
  std::string value;
  std::vector<geodesy::CommonPoint> pairs;
};
// One line's fields as a common point; the fault set on a line that is none.
// columns: the lines above had so many fields (0 for none yet).
std::optional<geodesy::CommonPoint> CommonPointOf(const std::vector<std::string_view>& fields,
                                                  bool three_d, size_t columns, PairsRead& read);
// The fields of a line: parted by commas, or, in a line without one, by
// blanks and tabs.
std::vector<std::string_view> PairFields(std::string_view line);
// The common points of a text: blank lines and lines beginning with '#'
// passed over, and a first line whose coordinates are no numbers (a head).
// A file's bytes in code page 936 are read as text (UTF-8, ASCII as they are).
PairsRead ReadCommonPoints(std::string_view file_bytes, bool three_d);

}  // namespace raf::geo
