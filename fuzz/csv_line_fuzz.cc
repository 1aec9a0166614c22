// ReadCsvLine on any line: nullopt only for a value too long for the
// PointLine, else a whole PointLine. A point read back from the line that
// AppendCsvLine writes of it is the same point: quotes are doubled on writing.
#include "fuzz/fuzz_check.h"
#include "interchange/formats/csv.h"

using namespace raf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<PointLine> point = ReadCsvLine(fuzz::Text(data, size));
  if (!point) return 0;
  fuzz::Require(point->size() == kPointLineLength, "a PointLine of 54 characters");
  std::string written;
  AppendCsvLine(written, *point);
  const std::optional<PointLine> again = ReadCsvLine(written);
  fuzz::Require(again.has_value(), "a written line reads back");
  fuzz::Require(PointLineName(*again) == PointLineName(*point) && PointLineCode(*again) == PointLineCode(*point) &&
                    PointLineN(*again) == PointLineN(*point) && PointLineE(*again) == PointLineE(*point) &&
                    PointLineZ(*again) == PointLineZ(*point),
                "the same point back");
  return 0;
}
