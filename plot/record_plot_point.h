// The plotted point of a record: CRD, STN and PT records have one, STN
// marked as a station; every other kind, and a record whose values do not
// fit a point line (records/point_line.h), has none. The point is the one
// the record's point line shows, taken from the stored values themselves:
// the label is the name as the line reads it back, bytes of code page 936
// that the front end decodes for display, and N and E are the numbers of
// the coordinates' texts there (PlotCoordinate).
#pragma once

#include <optional>

#include "plot/plot_layout.h"
#include "store/fixed_value.h"
#include "store/record_area.h"

namespace raf {

std::optional<PlotPoint> RecordPlotPoint(const JobRecord& record);

// The number of a stored coordinate as the plot draws it: the double
// nearest the decimal that FixedText writes for it, as a point line's field
// holds it (12 columns, of which the first 11 are read back). nullopt when
// that text is longer than the field. Within -999999.999..9999999.999 it
// is whole + thousandths / 1000, rounded once; further out the field's
// limits show: a text of 12 characters loses its last decimal, a longer
// one does not fit. A damaged value (thousandths beyond 999, or signed
// unlike the whole part) gives the number of the text FixedText writes.
std::optional<double> PlotCoordinate(FixedValue value);

}  // namespace raf
