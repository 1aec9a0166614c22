// AutoCAD DXF (filter index 7), written only: a file holding one ENTITIES
// section. Group codes and values alternate, one a line, CR LF between.
//
//   head   0 SECTION 2 ENTITIES
//   point  0 POINT 8 point 10 E 20 N 30 Z           a POINT on layer "point"
//          0 TEXT 8 PT# 10 E 20 N 30 Z 40 0.2 1 name  its name, height 0.2,
//                                                   on layer "PT#"
//   tail   0 ENDSEC 0 EOF                           no line end after EOF
//
// So X = E, Y = N, Z = Z. The feature code is not written. A file of n
// points has 8 + 24n lines.
#pragma once

#include <string>
#include <string_view>

namespace raf {

inline constexpr std::string_view kDxfHead = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
inline constexpr std::string_view kDxfTail = "0\r\nENDSEC\r\n0\r\nEOF";

// The 24 lines of the point, without a line end after the name.
std::string DxfPointEntities(std::string_view line);

}  // namespace raf
