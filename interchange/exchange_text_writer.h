// The text of a coordinate file written straight into one buffer: each
// point's text is appended by its format's writer (AppendFieldLimitedLine,
// AppendCsvLine, AppendScs2002Block, AppendDxfPointEntities), the one writer
// of each format, which takes the fields from the point line as views; this
// file adds what belongs to the file as a whole (DXF's head and tail,
// SV300's sequence numbers, SCS2002's count and closing E, the line ends),
// with numbers made by std::to_chars, so a file of 3072 points costs one
// growing string rather than several strings per field.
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
