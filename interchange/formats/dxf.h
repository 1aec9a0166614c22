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
#include <vector>

namespace raf {

inline constexpr std::string_view kDxfHead = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
inline constexpr std::string_view kDxfTail = "0\r\nENDSEC\r\n0\r\nEOF";

// The 24 lines of the point appended to out, without a line end after the
// name.
void AppendDxfPointEntities(std::string& out, std::string_view line);

// The header variant puts a HEADER section before the same ENTITIES, so
// that readers decode the names as code page 936 and know the drawing's
// extent:
//
//   0 SECTION 2 HEADER
//   9 $ACADVER 1 AC1009                  AutoCAD R12
//   9 $DWGCODEPAGE 3 ANSI_936
//   9 $EXTMIN 10 E 20 N 30 Z             the smallest E, N and Z
//   9 $EXTMAX 10 E 20 N 30 Z             the largest
//   0 ENDSEC
//
// each line ending CR LF. The extents are the points' own texts (the one of
// smallest or largest value on each axis), 0 when there are no points.
std::string DxfHeaderSection(const std::vector<std::string>& lines);

}  // namespace raf
