// The sample contents of `raf create --demo`: three jobs holding every
// record kind (a station, its backsight, distance and angle observations,
// the coordinates they give, typed points), known control points, a
// feature-code library, and the first job as the instrument's current job.
// Coordinates are those of a small survey on a Gauss-Krueger grid (N about
// 3452800, E about 512600, heights of a few metres).
#pragma once

#include "store/record_area.h"
#include "store/results.h"

namespace rafcli {

// Fills a freshly formatted, mounted area. kDone, or the first failing
// result (kTransferFailed, or a refusal such as kAreaFull if the area was
// not empty enough).
raf::StoreResult FillDemoArea(raf::RecordArea& area);

}  // namespace rafcli
