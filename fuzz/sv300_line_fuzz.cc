// ReadSv300Line on any line: it fails exactly on a line without a comma,
// and otherwise gives a PointLine within the reader's widths.
#include "fuzz/field_limited_check.h"
#include "interchange/formats/field_limited.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line = raf::fuzz::Text(data, size);
  const std::optional<raf::PointLine> point = raf::ReadSv300Line(line);
  const bool comma = line.find(',') != std::string_view::npos;
  raf::fuzz::Require(point.has_value() == comma, "fails exactly without a comma");
  if (comma) raf::fuzz::RequireFieldLimited(point);
  return 0;
}
