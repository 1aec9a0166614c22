// ThreeDecimals: a number in the picture "0.000": exactly three decimals,
// at least one digit before the point, '-' for a negative value, no
// thousands separator, '.' as the point whatever the C locale says. The
// value is rounded from its exact binary value (a tie goes to the even
// digit). A negative value that rounds to zero is written 0.000. Infinities
// and NaN are written INF, -INF and NAN.
#pragma once

#include <string>

namespace raf {

std::string ThreeDecimals(double value);
// The same text appended to out.
void AppendThreeDecimals(std::string& out, double value);

}  // namespace raf
