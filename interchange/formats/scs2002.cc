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

Scs2002Read ReadScs2002File(const std::vector<std::string>& lines) {
  Scs2002Read result;
  const size_t count = lines.size();
  if (count < 6 || (count - 2) % 5 != 0 || TrimText(lines.back()) != "E" ||
      TrimText(lines.front()) != std::to_string((count - 2) / 5)) {
    result.status = Scs2002Read::kLayoutMismatch;
    return result;
  }
  const size_t blocks = (count - 2) / 5;
  result.lines.reserve(blocks);
  for (size_t b = 0; b < blocks; ++b) {
    const size_t first = 1 + 5 * b;
    std::optional<PointLine> line =
        MakePointLine(TrimText(lines[first]), lines[first + 1], Coordinate(lines[first + 2]),
                      Coordinate(lines[first + 3]), Coordinate(lines[first + 4]));
    if (!line) {
      result.status = Scs2002Read::kValueTooLong;
      result.failed_block = static_cast<int>(b);
      result.lines.clear();
      return result;
    }
    result.lines.push_back(std::move(*line));
  }
  return result;
}

}  // namespace raf
