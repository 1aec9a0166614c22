#include "interchange/formats/dxf.h"

#include "interchange/point_line.h"

namespace raf {

std::string DxfPointEntities(std::string_view line) {
  const std::string e = PointLineE(line);
  const std::string n = PointLineN(line);
  const std::string z = PointLineZ(line);
  const std::string place = "\r\n10\r\n" + e + "\r\n20\r\n" + n + "\r\n30\r\n" + z + "\r\n";
  return "0\r\nPOINT\r\n8\r\npoint" + place + "0\r\nTEXT\r\n8\r\nPT#" + place +
         "40\r\n0.2\r\n1\r\n" + PointLineName(line);
}

}  // namespace raf
