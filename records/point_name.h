// The point name the point input offers. A surveyor who types points into a
// job carries on its numbering, so the input offers, from the first point
// on, the name after the file's last point: NextPointName of the name of its
// last CRD, STN or PT record (T3 after T2, 控制2 after 控制1). A file
// without such a record offers nothing; after each stored point the input
// counts on from the name just typed.
//
// NextPointName counts on the decimal number at the end of a name (P9 ->
// P10, A1B9 -> A1B10, K -> K0, empty -> 0). A name never grows beyond 8
// characters: at 8 the trailing nines turn to zeros and nothing is added
// (ABCDEFG9 -> ABCDEFG0). Only ASCII digits count; bytes of code page 936
// are never digits.
#pragma once

#include <string>

#include "store/record_area.h"

namespace raf {

// name: the bytes of a name of at most 8 characters; changed in place.
void NextPointName(std::string& name);

// The name offered for the next point typed into file: NextPointName of the
// last point record's name (its bytes up to the first zero, trimmed of bytes
// of 32 or less and cut to 8 bytes, never inside a double-byte character),
// or empty when the file holds no point record that could be read.
std::string OfferedPointName(RecordArea& area, FileNo file);

}  // namespace raf
