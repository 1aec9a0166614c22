// The plotted point of a record: CRD, STN and PT records have one (the
// point RecordPointLine gives), STN marked as a station; every other kind,
// and a record whose values do not fit a point line, has none. The label is
// the record's name as it is stored, bytes of code page 936: the front end
// decodes it for display.
#pragma once

#include <optional>

#include "plot/plot_layout.h"
#include "store/record_area.h"

namespace raf {

std::optional<PlotPoint> RecordPlotPoint(const JobRecord& record);

}  // namespace raf
