// NextPointName: the point name offered for the next input, counted on from
// the decimal number at the end of the last one (P9 -> P10, A1B9 -> A1B10,
// K -> K0). A name never grows beyond 8 characters: at 8 the trailing nines
// turn to zeros and nothing is added (ABCDEFG9 -> ABCDEFG0). Only ASCII
// digits count; bytes of code page 936 are never digits.
#pragma once

#include <string>

namespace rafui {

// name: the bytes of a name of at most 8 characters; changed in place.
void NextPointName(std::string& name);

}  // namespace rafui
