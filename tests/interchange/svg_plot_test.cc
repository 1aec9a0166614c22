// The SVG plot's text: well-formed whatever the names hold, the marks it
// draws for points, stations and flagged points, labels only when asked.
#include "interchange/svg_plot.h"

#include <gtest/gtest.h>

namespace raf {
namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SvgPlot, XmlTextEscapesAndRepairs) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case kCases[] = {
      {"P1", "P1"},
      {"A&B<C>\"'", "A&amp;B&lt;C&gt;&quot;&apos;"},
      {"\xe6\xb5\x8b\xe7\x82\xb9", "\xe6\xb5\x8b\xe7\x82\xb9"},  // 测点 stays
      {"A\x01" "B", "A\xef\xbf\xbd" "B"},                        // control character
      {"A\xff" "B", "A\xef\xbf\xbd" "B"},                        // not UTF-8
      {"\xe6\xb5", "\xef\xbf\xbd\xef\xbf\xbd"},                  // cut short
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                  // overlong '/'
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(XmlText(c.in), c.out);
  }
  EXPECT_EQ(XmlText(std::string("A\0B", 3)), "A\xef\xbf\xbd" "B");
}

TEST(SvgPlot, DrawsEachKindOfMark) {
  PlotPoint point{10, 20, "P1", PlotMark::kPoint, false, 0};
  PlotPoint station{30, 40, "S1", PlotMark::kStation, false, 1};
  PlotPoint flagged{50, 10, "X", PlotMark::kPoint, true, 2};
  const std::string svg = WriteSvgPlot({point, station, flagged}, {300, 200, false});
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_NE(svg.find("version=\"1.1\" width=\"300\" height=\"200\""), std::string::npos);
  EXPECT_EQ(Count(svg, "<circle "), 2u);
  EXPECT_EQ(Count(svg, "fill=\"#d00000\""), 1u);
  // The station triangle and the north arrow's head.
  EXPECT_EQ(Count(svg, "<polygon "), 2u);
  EXPECT_EQ(Count(svg, "P1"), 0u);  // no labels unless asked
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(SvgPlot, LabelsAreThinnedAndEscaped) {
  std::vector<PlotPoint> points;
  for (int i = 0; i < 50; ++i) {
    points.push_back({0, i * 0.001, "A<" + std::to_string(i), PlotMark::kPoint, false, i});
  }
  points.push_back({100, 100, "FAR&", PlotMark::kPoint, false, 50});
  const std::string svg = WriteSvgPlot(points, {400, 300, true});
  // 50 points within 5 cm are one spot: a label on each of its four sides
  // at most, and the far one.
  EXPECT_GE(Count(svg, ">A&lt;"), 1u);
  EXPECT_LE(Count(svg, ">A&lt;"), 4u);
  EXPECT_EQ(Count(svg, ">FAR&amp;</text>"), 1u);
  EXPECT_EQ(Count(svg, "<"), Count(svg, ">"));
}

TEST(SvgPlot, EmptyListIsStillADocument) {
  const std::string svg = WriteSvgPlot({}, {});
  EXPECT_EQ(Count(svg, "<circle "), 0u);
  EXPECT_NE(svg.find("width=\"800\" height=\"600\""), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

}  // namespace
}  // namespace raf
