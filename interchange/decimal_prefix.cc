#include "interchange/decimal_prefix.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace raf {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal magnitude of a number from_chars could not hold: positive when
// it is too large, otherwise too small. Mantissa digits are the digits of
// text before the exponent.
long Magnitude(std::string_view mantissa, long exponent) {
  long magnitude = 0;
  bool seen_point = false;
  bool seen_nonzero = false;
  for (char c : mantissa) {
    if (c == '.') {
      seen_point = true;
    } else if (!seen_nonzero && c == '0') {
      if (seen_point) --magnitude;
    } else if (IsDigit(c)) {
      if (!seen_nonzero) seen_nonzero = true;
      if (!seen_point) ++magnitude;
    }
  }
  return magnitude + exponent;
}

}  // namespace

double DecimalPrefix(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && IsSpace(text[i])) ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const size_t mantissa_start = i;
  size_t digits = 0;
  bool point = false;
  while (i < n) {
    if (IsDigit(text[i])) {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    ++i;
  }
  if (digits == 0) return 0.0;
  size_t mantissa_end = i;

  // An exponent counts only with at least one digit after e and its sign.
  long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool exponent_negative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) {
      exponent_negative = text[j] == '-';
      ++j;
    }
    if (j < n && IsDigit(text[j])) {
      while (j < n && IsDigit(text[j])) {
        // Clamped: anything past a million digits is out of range already.
        if (exponent < 1000000) exponent = exponent * 10 + (text[j] - '0');
        ++j;
      }
      if (exponent_negative) exponent = -exponent;
      i = j;
    }
  }

  // from_chars takes no sign of its own but '-', and no leading '+'.
  const std::string_view number = text.substr(mantissa_start, i - mantissa_start);
  double value = 0.0;
  const auto [ptr, ec] =
      std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    const long magnitude =
        Magnitude(text.substr(mantissa_start, mantissa_end - mantissa_start), exponent);
    value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc() || ptr != number.data() + number.size()) {
    value = 0.0;  // cannot happen for the shape checked above
  }
  return negative ? -value : value;
}

}  // namespace raf
