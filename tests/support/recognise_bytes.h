// Format recognition over a whole file's bytes, for tests, fuzz targets and
// benches that hold a file as one text. The import recognises the lines it
// has already cut (RecogniseFormatLines); this cuts them first, as the
// import does, and keeps the CSV candidate's rows.
#pragma once

#include <string_view>

#include "interchange/format_recognition.h"
#include "interchange/split_file_lines.h"

namespace raf {

inline Recognition RecogniseFormat(std::string_view bytes) {
  return RecogniseFormatLines(SplitFileLineViews(bytes), true);
}

}  // namespace raf
