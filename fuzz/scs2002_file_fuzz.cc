// ReadScs2002File on the lines of any bytes: a file that reads has 5n + 2
// lines and gives n whole PointLines whose coordinates are decimal texts
// (three decimals; 10000000.000 and -1000000.000 fill their field, so the
// field reads back with two).
#include "fuzz/fuzz_check.h"
#include "interchange/formats/scs2002.h"
#include "interchange/split_file_lines.h"

using namespace raf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = SplitFileLines(fuzz::Text(data, size));
  const Scs2002Read read = ReadScs2002File(lines);
  if (read.status != Scs2002Read::kRead) {
    fuzz::Require(read.lines.empty() || read.status == Scs2002Read::kValueTooLong, "no points without the layout");
    return 0;
  }
  fuzz::Require(lines.size() >= 7 && (lines.size() - 2) % 5 == 0, "5n + 2 lines");
  fuzz::Require(read.lines.size() == (lines.size() - 2) / 5, "one point a block");
  for (const PointLine& point : read.lines) {
    fuzz::Require(point.size() == kPointLineLength, "a PointLine of 54 characters");
    for (const std::string& v : {PointLineN(point), PointLineE(point), PointLineZ(point)}) {
      const size_t point_at = v.find('.');
      fuzz::Require(point_at != std::string::npos && v.size() - point_at >= 3, "a decimal text");
    }
  }
  return 0;
}
