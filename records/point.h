// Point: one point as the core carries it from where it is read or typed to
// its record, its coordinates already the values the card stores. A reader
// makes it once, from the texts of the file, by the one check that decides
// whether the point can be stored (interchange/coordinate_file.h:
// CheckRow); the coordinate dialog makes it from what was typed. Nothing
// between it and the record turns it back into text.
//
// name and code are code page 936 bytes; the name holds at most 8 (the
// record keeps 8), the code is not kept by a point record.
#pragma once

#include <string>

#include "store/fixed_value.h"

namespace raf {

struct Point {
  std::string name;
  std::string code;
  FixedValue n, e, z;
  friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace raf
