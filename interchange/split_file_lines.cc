#include "interchange/split_file_lines.h"

namespace raf {

std::vector<std::string_view> SplitFileLineViews(std::string_view bytes) {
  const size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);

  std::vector<std::string_view> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.push_back(bytes.substr(start, i - start));
    i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

std::vector<std::string> SplitFileLines(std::string_view bytes) {
  const std::vector<std::string_view> views = SplitFileLineViews(bytes);
  return std::vector<std::string>(views.begin(), views.end());
}

}  // namespace raf
