// The plot layout: ground to view (E right, N up, one scale), fit-all with
// its degenerate lists, zoom and pan, picking, label thinning, the scale bar.
#include "interchange/plot_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace raf {
namespace {

PlotPoint At(double e, double n, std::string label = "P") {
  PlotPoint p;
  p.e = e;
  p.n = n;
  p.label = std::move(label);
  return p;
}

TEST(PlotLayout, EastIsRightNorthIsUpOneScale) {
  // A 3-4-5 triangle: its sides keep their ratio on screen only with one
  // scale for both axes.
  const std::vector<PlotPoint> points = {At(100, 200), At(103, 200), At(100, 204)};
  const PlotView v = FitAll(points, 500, 300, 0);
  EXPECT_GT(v.X(103), v.X(100));                      // east is right
  EXPECT_LT(v.Y(204), v.Y(200));                      // north is up
  EXPECT_DOUBLE_EQ(v.X(103) - v.X(100), 3 * v.scale);  // same scale across...
  EXPECT_DOUBLE_EQ(v.Y(200) - v.Y(204), 4 * v.scale);  // ...and up
  EXPECT_DOUBLE_EQ(v.scale, 300.0 / 4);  // the taller extent decides
  // And back again.
  EXPECT_NEAR(v.E(v.X(101.5)), 101.5, 1e-9);
  EXPECT_NEAR(v.N(v.Y(203.25)), 203.25, 1e-9);
}

TEST(PlotLayout, FitAllKeepsEveryPointInsideTheMargin) {
  struct Case {
    const char* what;
    std::vector<PlotPoint> points;
  };
  const Case kCases[] = {
      {"one point", {At(512600, 3452800)}},
      {"every point at one place", {At(5, 5), At(5, 5), At(5, 5)}},
      {"10 km apart", {At(500000, 3450000), At(510000, 3460000), At(505000, 3455000)}},
      {"range limits", {At(-999999.999, -999999.999), At(9999999.999, 9999999.999)}},
      {"a line along N", {At(0, 0), At(0, 100)}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const PlotView v = FitAll(c.points, 400, 300, 20);
    EXPECT_TRUE(std::isfinite(v.scale));
    EXPECT_GE(v.scale, kMinScale);
    EXPECT_LE(v.scale, kMaxScale);
    for (const PlotPoint& p : c.points) {
      EXPECT_GE(v.X(p.e), 20 - 1e-6);
      EXPECT_LE(v.X(p.e), 380 + 1e-6);
      EXPECT_GE(v.Y(p.n), 20 - 1e-6);
      EXPECT_LE(v.Y(p.n), 280 + 1e-6);
    }
  }
}

TEST(PlotLayout, PointsAtOnePlaceSitAtTheCentreAtAUsableScale) {
  const PlotView one = FitAll({At(512600.5, 3452800.25)}, 400, 300, 20);
  EXPECT_DOUBLE_EQ(one.X(512600.5), 200);
  EXPECT_DOUBLE_EQ(one.Y(3452800.25), 150);
  EXPECT_DOUBLE_EQ(one.scale, 260 / kMinSpan);
  const PlotView none = FitAll({}, 400, 300, 20);
  EXPECT_EQ(none.scale, 1);
  EXPECT_EQ(none.centre_e, 0);
  EXPECT_EQ(none.centre_n, 0);
}

TEST(PlotLayout, ZoomKeepsTheGroundUnderTheCursor) {
  const PlotView v = FitAll({At(0, 0), At(100, 100)}, 400, 400, 0);
  const double e = v.E(123), n = v.N(77);
  const PlotView in = ZoomAbout(v, 123, 77, 2.5);
  EXPECT_DOUBLE_EQ(in.scale, v.scale * 2.5);
  EXPECT_NEAR(in.X(e), 123, 1e-9);
  EXPECT_NEAR(in.Y(n), 77, 1e-9);
  // The scale stops at its limits and the view stays usable.
  PlotView far = v;
  for (int i = 0; i < 200; ++i) far = ZoomAbout(far, 10, 10, 10);
  EXPECT_EQ(far.scale, kMaxScale);
  for (int i = 0; i < 400; ++i) far = ZoomAbout(far, 10, 10, 0.1);
  EXPECT_EQ(far.scale, kMinScale);
  EXPECT_TRUE(std::isfinite(far.centre_e) && std::isfinite(far.centre_n));
}

TEST(PlotLayout, PanMovesTheGroundWithTheCursor) {
  const PlotView v = FitAll({At(0, 0), At(100, 100)}, 400, 400, 0);
  const PlotView moved = Pan(v, 30, -20);
  EXPECT_NEAR(moved.X(50), v.X(50) + 30, 1e-9);
  EXPECT_NEAR(moved.Y(50), v.Y(50) - 20, 1e-9);
  EXPECT_EQ(moved.scale, v.scale);
}

TEST(PlotLayout, PointAtTakesTheNearestWithinTheRadius) {
  const std::vector<PlotPoint> points = {At(0, 0), At(10, 0), At(11, 0)};
  PlotView v;
  v.width = 200;
  v.height = 200;
  v.scale = 1;
  // Pixels: (100,100), (110,100), (111,100).
  EXPECT_EQ(PointAt(points, v, 101, 101, 6), 0);
  EXPECT_EQ(PointAt(points, v, 110.9, 100, 6), 2);
  EXPECT_EQ(PointAt(points, v, 109.4, 100, 6), 1);
  EXPECT_EQ(PointAt(points, v, 100, 107, 6), -1);
  EXPECT_EQ(PointAt({}, v, 100, 100, 6), -1);
}

bool Overlap(const LabelBox& a, const LabelBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(PlotLayout, LabelsAreThinnedSoThatNoneOverlap) {
  // A dense block of 40 x 40 points one metre apart at one pixel a metre:
  // most labels must go, those kept never touch, and the first always stays.
  std::vector<PlotPoint> points;
  for (int i = 0; i < 40; ++i) {
    for (int k = 0; k < 40; ++k) points.push_back(At(i, k, "P" + std::to_string(i * 40 + k)));
  }
  PlotView v;
  v.width = 300;
  v.height = 300;
  v.scale = 1;
  v.centre_e = 20;
  v.centre_n = 20;
  std::vector<double> widths(points.size(), 30);
  std::vector<int> order(points.size());
  std::iota(order.begin(), order.end(), 0);
  std::swap(order[0], order[777]);  // a highlighted point goes first
  const std::vector<int> shown = ThinLabels(points, order, v, widths, 12);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), 777);
  EXPECT_LT(shown.size(), points.size() / 10);
  std::vector<LabelBox> boxes;
  for (int i : shown) boxes.push_back(LabelBoxFor(v.X(points[i].e), v.Y(points[i].n), 30, 12));
  for (size_t a = 0; a < boxes.size(); ++a) {
    for (size_t b = a + 1; b < boxes.size(); ++b) {
      EXPECT_FALSE(Overlap(boxes[a], boxes[b])) << shown[a] << " and " << shown[b];
    }
  }
  // Spread out, every label is drawn.
  v.scale = 50;
  v.width = v.height = 3000;
  EXPECT_EQ(ThinLabels(points, order, v, widths, 12).size(), points.size());
}

TEST(PlotLayout, LabelsOutsideTheViewOrEmptyAreNotCandidates) {
  const std::vector<PlotPoint> points = {At(0, 0, ""), At(1000, 0, "FAR"), At(1, 1, "NEAR")};
  PlotView v;
  v.width = 100;
  v.height = 100;
  v.scale = 1;
  EXPECT_EQ(ThinLabels(points, {0, 1, 2}, v, {20, 20, 20}, 12), std::vector<int>{2});
}

TEST(PlotLayout, ScaleBarTakesTheLongest125Length) {
  struct Case {
    double scale, max_pixels, metres;
    const char* text;
  };
  const Case kCases[] = {
      {1, 100, 100, "100 m"},   {1, 99, 50, "50 m"},       {1, 250, 200, "200 m"},
      {2, 100, 50, "50 m"},     {0.01, 100, 10000, "10 km"}, {0.0001, 110, 1e6, "1000 km"},
      {100, 40, 0.2, "0.2 m"},  {1e4, 50, 0.005, "0.005 m"}, {0.05, 100, 2000, "2 km"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const ScaleBar bar = ChooseScaleBar(c.scale, c.max_pixels);
    EXPECT_NEAR(bar.metres, c.metres, c.metres * 1e-9);
    EXPECT_EQ(bar.text, c.text);
    EXPECT_LE(bar.pixels, c.max_pixels + 1e-9);
    EXPECT_GT(bar.pixels, c.max_pixels * 0.4);  // never shorter than the next step allows
  }
}

TEST(PlotLayout, PointFromTexts) {
  struct Case {
    const char *n, *e;
    bool plotted;
    double nv, ev;
  };
  const Case kCases[] = {
      {"3452800.25", "512600.5", true, 3452800.25, 512600.5},
      {" -12.5 ", "+7", true, -12.5, 7},
      {"", "512600", false, 0, 0},
      {"12", "abc", false, 0, 0},
      {"1e999", "1", false, 0, 0},  // not a finite number: nowhere to draw it
      {"99999999", "1", true, 99999999, 1},  // out of range, still drawn
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.n) + " / " + c.e);
    const std::optional<PlotPoint> p = PlotPointFromTexts("A", c.n, c.e);
    ASSERT_EQ(p.has_value(), c.plotted);
    if (!p) continue;
    EXPECT_EQ(p->n, c.nv);
    EXPECT_EQ(p->e, c.ev);
    EXPECT_EQ(p->label, "A");
  }
}

TEST(PlotLayout, ApproximateLabelWidthCountsCharactersNotBytes) {
  EXPECT_DOUBLE_EQ(ApproximateLabelWidth("AB", 10), 14);
  EXPECT_DOUBLE_EQ(ApproximateLabelWidth("\xe6\xb5\x8b" "1", 10), 17);  // 测1
  EXPECT_DOUBLE_EQ(ApproximateLabelWidth("", 10), 0);
}

}  // namespace
}  // namespace raf
