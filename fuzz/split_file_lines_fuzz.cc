// SplitFileLines on any bytes: no line holds a line end or a NUL, and the
// lines with one line end each never hold more bytes than the text before
// its first NUL.
#include <cstring>

#include "fuzz/fuzz_check.h"
#include "interchange/split_file_lines.h"

using namespace raf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  const std::vector<std::string> lines = SplitFileLines(text);
  const size_t end = std::min(text.size(), text.find('\0'));
  size_t total = 0;
  for (const std::string& line : lines) {
    fuzz::Require(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
                  "no CR, LF or NUL inside a line");
    total += line.size() + 1;
  }
  fuzz::Require(total <= end + 1, "no more bytes than the text");
  if (end > 0 && text.substr(0, end).find_first_of("\r\n") == std::string_view::npos) {
    fuzz::Require(lines.size() == 1 && lines[0] == text.substr(0, end), "a text without line ends is one line");
  }
  return 0;
}
