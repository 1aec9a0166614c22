#include "interchange/split_file_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace raf {
namespace {

struct Case {
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(SplitFileLines, LineEnds) {
  const Case cases[] = {
      {"", {}},
      {"A", {"A"}},
      {"A\r\n", {"A"}},                    // a final line end adds no line
      {"A\r\nB", {"A", "B"}},
      {"A\nB\rC\r\nD", {"A", "B", "C", "D"}},
      {"A\r\n\r\n", {"A", ""}},            // two line ends at the end: one empty line
      {"\r\n", {""}},
      {"\n\r", {"", ""}},                  // LF then a lone CR: two line ends
      {"A\r\rB", {"A", "", "B"}},
      {std::string("A\r\nB\0C\r\nD", 9), {"A", "B"}},  // NUL ends the text
      {std::string("\0A", 2), {}},
      {"\xB5\xE3\r\n", {"\xB5\xE3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(SplitFileLines(c.bytes), c.lines);
  }
}

}  // namespace
}  // namespace raf
