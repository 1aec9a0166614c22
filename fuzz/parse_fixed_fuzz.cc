// ParseFixed on any text: the thousandths lie in -999..999 and the whole
// part in what seven characters can hold; a value whose parts agree in sign
// comes back unchanged through FixedText, and FixedTextAligned is 11
// characters for it. ParsePlainFixed, where it gives a value, gives
// ParseFixed's.
#include "fuzz/fuzz_check.h"
#include "store/fixed_value.h"

using namespace raf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FixedValue v = ParseFixed(fuzz::Text(data, size));
  if (const std::optional<FixedValue> plain = ParsePlainFixed(fuzz::Text(data, size))) {
    fuzz::Require(*plain == v, "a plain decimal reads as ParseFixed reads it");
  }
  fuzz::Require(v.thousandths >= -999 && v.thousandths <= 999, "thousandths in -999..999");
  fuzz::Require(v.whole >= -999999 && v.whole <= 9999999, "a whole part of at most seven characters");
  const bool agree = (v.whole >= 0 && v.thousandths >= 0) || (v.whole <= 0 && v.thousandths <= 0);
  if (!agree) return 0;
  fuzz::Require(ParseFixed(FixedText(v)) == v, "FixedText reads back");
  fuzz::Require(FixedTextAligned(v).size() == 11, "the aligned form has 11 characters");
  return 0;
}
