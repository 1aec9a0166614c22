// The names the point input offers (records/point_name.h): from the first
// point on, the name after the file's last point; after each stored point,
// the name after the one just typed.
#pragma once

#include "records/point_name.h"

namespace rafui {

using raf::NextPointName;
using raf::OfferedPointName;

}  // namespace rafui
