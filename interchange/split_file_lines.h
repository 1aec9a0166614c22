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

}  // namespace raf
