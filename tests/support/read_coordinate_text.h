// A coordinate file's reading from its whole text, for tests, fuzz targets
// and benches that hold a file as one string. The import cuts the lines
// itself and reads them (ReadCoordinateLines, ReadCoordinateRowsOfLines);
// these cut them first, as the import does.
#pragma once

#include <string_view>
#include <vector>

#include "interchange/coordinate_file.h"
#include "interchange/split_file_lines.h"

namespace raf {

inline ReadResult ReadCoordinateText(std::string_view bytes, ExchangeFormat format) {
  return ReadCoordinateLines(SplitFileLines(bytes), format);
}

inline ReadResult ReadCoordinateRows(std::string_view bytes, ExchangeFormat format,
                                     std::vector<PointRow>& rows) {
  return ReadCoordinateRowsOfLines(SplitFileLineViews(bytes), format, rows);
}

}  // namespace raf
