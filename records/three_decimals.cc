/*
 * Turns a double into text, settling NaN and infinities by hand before std::to_chars formats the
 * finite values.
 */
#include "records/three_decimals.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace raf {

void AppendThreeDecimals(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NAN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-INF" : "INF";
    return;
  }
  // The largest double has 309 digits before the point.
  char buffer[400];
  // At most 314 characters (sign, 309 digits, point, three decimals), so result.ec is not tested.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  // -0.0004 becomes "-0.000" and loses its sign here; -0.0006 becomes "-0.001" and keeps it.
  out += text == "-0.000" ? std::string_view("0.000") : text;
}

std::string ThreeDecimals(double value) {
  std::string text;
  AppendThreeDecimals(text, value);
  return text;
}

}  // namespace raf
