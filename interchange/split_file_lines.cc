#include "interchange/split_file_lines.h"

#include <algorithm>

namespace raf {

FileLines::FileLines(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find('\0'))) {
  // The next CR and the next LF at or after start_, each found by one
  // search that only moves forward.
  cr_ = bytes_.find('\r');
  lf_ = bytes_.find('\n');
}

bool FileLines::Next(std::string_view& line) {
  if (done_) return false;
  const size_t stop = std::min(cr_, lf_);
  if (stop == std::string_view::npos) {
    done_ = true;
    if (start_ >= bytes_.size()) return false;
    line = bytes_.substr(start_);
    return true;
  }
  line = bytes_.substr(start_, stop - start_);
  start_ = stop + (stop == cr_ && stop + 1 == lf_ ? 2 : 1);
  if (cr_ < start_) cr_ = bytes_.find('\r', start_);
  if (lf_ < start_) lf_ = bytes_.find('\n', start_);
  return true;
}

std::vector<std::string_view> SplitFileLineViews(std::string_view bytes, size_t most) {
  std::vector<std::string_view> lines;
  FileLines cut(bytes);
  for (std::string_view line; lines.size() < most && cut.Next(line);) lines.push_back(line);
  return lines;
}

std::vector<std::string_view> SplitFileLineViews(std::string_view bytes) {
  return SplitFileLineViews(bytes, static_cast<size_t>(-1));
}

std::vector<std::string> SplitFileLines(std::string_view bytes) {
  const std::vector<std::string_view> views = SplitFileLineViews(bytes);
  return std::vector<std::string>(views.begin(), views.end());
}

}  // namespace raf
