#include "interchange/formats/scs2002.h"

#include <optional>

#include "interchange/decimal_prefix.h"
#include "records/three_decimals.h"

namespace raf {
namespace {

std::string Coordinate(std::string_view text) {
  double v = DecimalPrefix(text);
  if (v > 10000000.0 || v < -1000000.0) v = 0.0;
  return ThreeDecimals(v);
}

}  // namespace

void AppendScs2002Block(std::string& out, std::string_view line) {
  const PointLineFields f = PointLineViews(line);
  for (std::string_view value : {f.name, f.code, f.n, f.e, f.z}) {
    out += value;
    out += "\r\n";
  }
}

namespace {

// The layout checked, then each block's values as the reader takes them
// (the name trimmed, the code line as it stands, the coordinates in three
// decimals) given to make, which gives nullopt where they do not fit.
template <typename Value, typename Make>
Scs2002Read::Status ReadBlocks(const std::vector<std::string>& lines, std::vector<Value>& out,
                               int& failed_block, Make make) {
  const size_t count = lines.size();
  if (count < 6 || (count - 2) % 5 != 0 || TrimText(lines.back()) != "E" ||
      TrimText(lines.front()) != std::to_string((count - 2) / 5)) {
    return Scs2002Read::kLayoutMismatch;
  }
  const size_t blocks = (count - 2) / 5;
  out.reserve(blocks);
  for (size_t b = 0; b < blocks; ++b) {
    const size_t first = 1 + 5 * b;
    std::optional<Value> value =
        make(TrimText(lines[first]), lines[first + 1], Coordinate(lines[first + 2]),
             Coordinate(lines[first + 3]), Coordinate(lines[first + 4]));
    if (!value) {
      failed_block = static_cast<int>(b);
      out.clear();
      return Scs2002Read::kValueTooLong;
    }
    out.push_back(std::move(*value));
  }
  return Scs2002Read::kRead;
}

}  // namespace

Scs2002Read ReadScs2002File(const std::vector<std::string>& lines) {
  Scs2002Read result;
  result.status = ReadBlocks(lines, result.lines, result.failed_block, MakePointLine);
  return result;
}

Scs2002Read ReadScs2002Values(const std::vector<std::string>& lines) {
  Scs2002Read result;
  result.status = ReadBlocks(lines, result.values, result.failed_block, PointLineValues);
  return result;
}

}  // namespace raf
