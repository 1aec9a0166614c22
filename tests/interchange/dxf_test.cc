#include "interchange/formats/dxf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/interchange/point_fields.h"

namespace raf {
namespace {

TEST(Dxf, PointEntities) {
  const std::string text =
      Written(AppendDxfPointEntities, LineOf({"P1", "TREE", "200.5", "100.25", "-3.000"}));
  EXPECT_EQ(text,
            "0\r\nPOINT\r\n8\r\npoint\r\n10\r\n100.25\r\n20\r\n200.5\r\n30\r\n-3.000\r\n"
            "0\r\nTEXT\r\n8\r\nPT#\r\n10\r\n100.25\r\n20\r\n200.5\r\n30\r\n-3.000\r\n"
            "40\r\n0.2\r\n1\r\nP1");
  // 24 lines: 23 line ends, none after the name; the code is not written.
  size_t ends = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++ends;
  EXPECT_EQ(ends, 23u);
  EXPECT_EQ(text.find("TREE"), std::string::npos);
}

TEST(Dxf, HeadAndTail) {
  EXPECT_EQ(kDxfHead, "0\r\nSECTION\r\n2\r\nENTITIES\r\n");
  EXPECT_EQ(kDxfTail, "0\r\nENDSEC\r\n0\r\nEOF");
}

TEST(Dxf, HeaderSectionNamesTheCodePageAndTheExtent) {
  // Extents by value, not by text: -10 is below -9.5, 100 above 20.
  const std::vector<std::string> lines = {LineOf({"P1", "", "20", "-9.5", "3"}),
                                          LineOf({"P2", "", "100", "-10", "-0.5"}),
                                          LineOf({"P3", "", "7", "4", "2"})};
  EXPECT_EQ(DxfHeaderSection(lines),
            "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1009\r\n"
            "9\r\n$DWGCODEPAGE\r\n3\r\nANSI_936\r\n"
            "9\r\n$EXTMIN\r\n10\r\n-10\r\n20\r\n7\r\n30\r\n-0.5\r\n"
            "9\r\n$EXTMAX\r\n10\r\n4\r\n20\r\n100\r\n30\r\n3\r\n"
            "0\r\nENDSEC\r\n");
  const std::string empty = DxfHeaderSection({});
  EXPECT_NE(empty.find("$EXTMIN\r\n10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n"), std::string::npos);
}

}  // namespace
}  // namespace raf
