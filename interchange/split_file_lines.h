// SplitFileLines: the bytes of an exchange file cut into lines. A line ends
// at CR LF, at a lone LF or at a lone CR; line ends are not part of the line.
// A line end at the very end of the bytes makes no extra empty line. A NUL
// byte ends the text: it and everything after it are ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace raf {

std::vector<std::string> SplitFileLines(std::string_view bytes);
// The same lines as views into bytes, without a string each.
std::vector<std::string_view> SplitFileLineViews(std::string_view bytes);
// The first `most` of those lines, so that a reading that needs no more
// holds no list of the rest.
std::vector<std::string_view> SplitFileLineViews(std::string_view bytes, size_t most);

// The same lines one at a time, in order, holding no list of them.
class FileLines {
 public:
  explicit FileLines(std::string_view bytes);
  // The next line into line; false after the last.
  bool Next(std::string_view& line);

 private:
  std::string_view bytes_;
  size_t start_ = 0, cr_ = 0, lf_ = 0;
  bool done_ = false;
};

}  // namespace raf
