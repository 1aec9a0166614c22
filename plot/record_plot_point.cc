#include "plot/record_plot_point.h"

#include <cstdint>
#include <cstdlib>

#include "records/job_record.h"
#include "records/point_line.h"

namespace raf {
namespace {

// The point line's fields: a coordinate's text takes at most 12 columns, of
// which 11 are read back; a name's first 8 are.
constexpr int kCoordinateField = 12;
constexpr int kCoordinateRead = 11;
constexpr size_t kNameRead = 8;

constexpr uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000};

int Digits(uint64_t value) {
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

std::optional<double> PlotCoordinate(FixedValue value) {
  // The text is [-]whole.fraction: the sign when the whole part is negative,
  // or 0 with negative thousandths; the whole part's magnitude; the
  // thousandths' magnitude in at least three digits (five at most).
  const bool negative = value.whole < 0 || (value.whole == 0 && value.thousandths < 0);
  const uint64_t whole = static_cast<uint64_t>(std::llabs(value.whole));
  uint64_t fraction = static_cast<uint64_t>(std::abs(static_cast<int>(value.thousandths)));
  int places = fraction < 1000 ? 3 : Digits(fraction);
  const int length = (negative ? 1 : 0) + Digits(whole) + 1 + places;
  if (length > kCoordinateField) return std::nullopt;
  // The field reads back one column less than it holds: a text of 12
  // characters (at least three of them decimals) loses its last decimal.
  if (length > kCoordinateRead) {
    fraction /= 10;
    --places;
  }
  // At most 11 digits: the integer and the power of ten are exact, and one
  // division gives the double nearest the decimal, as reading its text does.
  const double magnitude = static_cast<double>(whole * kPowers[places] + fraction) /
                           static_cast<double>(kPowers[places]);
  return negative ? -magnitude : magnitude;
}

std::optional<PlotPoint> RecordPlotPoint(const JobRecord& record) {
  const std::optional<RecordPoint> stored = RecordPointValues(record);
  if (!stored) return std::nullopt;
  const std::optional<double> n = PlotCoordinate(stored->n);
  const std::optional<double> e = PlotCoordinate(stored->e);
  // Z is not drawn, but a record whose Z does not fit has no point line.
  if (!n || !e || !PlotCoordinate(stored->z)) return std::nullopt;
  PlotPoint point;
  point.n = *n;
  point.e = *e;
  point.label = std::string(TrimView(stored->name.substr(0, kNameRead)));
  if (stored->kind == RecordKind::kStn) point.mark = PlotMark::kStation;
  return point;
}

}  // namespace raf
