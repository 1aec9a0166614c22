// DecimalPrefix on any text. For texts made only of digits, signs, points,
// exponent letters and white space, the shape it reads is the one the C
// library's strtod reads (which would also take hex, inf and nan, so those
// letters are left out), so the two must agree wherever strtod gives a
// normal number, zero or infinity. On every text, DecimalPrefix (with its
// shorter reading of plain decimals) gives the double the full parse gives,
// bit for bit.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "interchange/decimal_prefix.h"

using namespace raf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  const double value = DecimalPrefix(text);
  const double full = DecimalPrefixFullParse(text);
  fuzz::Require(std::memcmp(&value, &full, sizeof value) == 0, "the value the full parse reads");
  if (text.find_first_not_of("0123456789+-.eE \t\n\v\f\r") != std::string_view::npos) return 0;
  const std::string copy(text);
  const double expected = std::strtod(copy.c_str(), nullptr);
  if (expected != 0 && std::isfinite(expected) && std::fabs(expected) < DBL_MIN) return 0;  // subnormal
  fuzz::Require(value == expected || (std::isnan(value) && std::isnan(expected)), "the value strtod reads");
  return 0;
}
