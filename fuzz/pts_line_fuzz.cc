// ReadPtsLine on any line: it never fails, and gives a PointLine within
// the reader's widths.
#include "fuzz/field_limited_check.h"
#include "interchange/formats/field_limited.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  raf::fuzz::RequireFieldLimited(raf::ReadPtsLine(raf::fuzz::Text(data, size)));
  return 0;
}
