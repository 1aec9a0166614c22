#include "records/three_decimals.h"

#include <charconv>
#include <cmath>

namespace raf {

std::string ThreeDecimals(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // The largest double has 309 digits before the point.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  std::string text(buffer, result.ptr);
  if (text == "-0.000") text = "0.000";
  return text;
}

}  // namespace raf
