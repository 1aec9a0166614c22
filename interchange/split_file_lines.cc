#include "interchange/split_file_lines.h"

#include <algorithm>

namespace raf {

std::vector<std::string_view> SplitFileLineViews(std::string_view bytes) {
  const size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);

  std::vector<std::string_view> lines;
  // The next CR and the next LF at or after start, each found by one search
  // that only moves forward.
  size_t start = 0;
  size_t cr = bytes.find('\r');
  size_t lf = bytes.find('\n');
  while (true) {
    const size_t stop = std::min(cr, lf);
    if (stop == std::string_view::npos) {
      if (start < bytes.size()) lines.push_back(bytes.substr(start));
      return lines;
    }
    lines.push_back(bytes.substr(start, stop - start));
    start = stop + (stop == cr && stop + 1 == lf ? 2 : 1);
    if (cr < start) cr = bytes.find('\r', start);
    if (lf < start) lf = bytes.find('\n', start);
  }
}

std::vector<std::string> SplitFileLines(std::string_view bytes) {
  const std::vector<std::string_view> views = SplitFileLineViews(bytes);
  return std::vector<std::string>(views.begin(), views.end());
}

}  // namespace raf
