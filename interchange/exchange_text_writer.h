// The text of a coordinate file written straight into one buffer: the
// fields are taken from the point lines as views and appended, and numbers
// (SV300's sequence, SCS2002's count) are made with std::to_chars, so a file
// of 3072 points costs one growing string rather than several strings per
// field. The bytes are those of the per-line writers (PtsLine, CsvLine,
// Scs2002Block, DxfPointEntities...), which stay the reference.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "interchange/exchange_format.h"
#include "records/point_line.h"

namespace raf {

// What WriteCoordinateText gives: head, the text of each point, tail.
std::string WriteExchangeText(const std::vector<PointLine>& lines, ExchangeFormat format);

// The point list a save builds from the lines of a job, as
// BuildPointList(RowsFromLines(lines)) gives it, without making the rows:
// lines without a name, N or E are left out and the others rebuilt from
// their trimmed fields (an empty Z becoming 0.000) where that changes them.
std::vector<PointLine> ExportPointList(std::vector<PointLine> lines);

}  // namespace raf
