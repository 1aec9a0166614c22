// The plot layout: ground to view (E right, N up, one scale), fit-all with
// its degenerate lists and its room for labels, zoom and pan, picking, label
// placement, the scale bar.
#include "plot/plot_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <optional>
#include <random>
#include <utility>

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

// PlaceLabels worked out the slow way: each label against every mark and
// every label placed before it.
std::vector<PlacedLabel> PlaceLabelsByHand(const std::vector<PlotPoint>& points,
                                           const std::vector<int>& order, const PlotView& v,
                                           const std::vector<double>& widths, double height) {
  std::vector<PlacedLabel> placed;
  for (int i : order) {
    const PlotPoint& p = points[i];
    if (p.label.empty() || widths[i] <= 0 || !InView(v, p.e, p.n, 0)) continue;
    for (LabelSide side : kLabelSides) {
      const LabelBox box = LabelBoxAt(v.X(p.e), v.Y(p.n), widths[i], height, p.mark, side);
      bool free = box.left >= 0 && box.right <= v.width && box.top >= 0 && box.bottom <= v.height;
      for (size_t k = 0; k < points.size() && free; ++k) {
        if (static_cast<int>(k) == i) continue;
        free = !Overlaps(box, MarkBox(v.X(points[k].e), v.Y(points[k].n), points[k].mark));
      }
      for (const PlacedLabel& other : placed) free = free && !Overlaps(box, other.box);
      if (free) {
        placed.push_back({i, side, box});
        break;
      }
    }
  }
  return placed;
}

// What every placement must keep: each label inside the view, over no other
// point's mark and no other label.
void ExpectReadable(const std::vector<PlotPoint>& points, const PlotView& v,
                    const std::vector<PlacedLabel>& placed) {
  for (size_t a = 0; a < placed.size(); ++a) {
    const LabelBox& box = placed[a].box;
    EXPECT_TRUE(box.left >= 0 && box.right <= v.width && box.top >= 0 && box.bottom <= v.height)
        << placed[a].index;
    for (size_t k = 0; k < points.size(); ++k) {
      if (static_cast<int>(k) == placed[a].index) continue;
      EXPECT_FALSE(Overlaps(box, MarkBox(v.X(points[k].e), v.Y(points[k].n), points[k].mark)))
          << "label " << placed[a].index << " over the mark of " << k;
    }
    for (size_t b = a + 1; b < placed.size(); ++b) {
      EXPECT_FALSE(Overlaps(box, placed[b].box)) << placed[a].index << " and " << placed[b].index;
    }
  }
}

TEST(PlotLayout, LabelsCoverNoOtherMarkAndNoOtherLabel) {
  struct Case {
    const char* what;
    std::vector<PlotPoint> points;
    double scale;
    int width = 600, height = 500;
  };
  std::vector<PlotPoint> lattice;  // 64 x 48 points on a 5 m grid
  for (int i = 0; i < 3072; ++i) {
    lattice.push_back(At(5000 + 5 * (i % 64), 1000 + 5 * (i / 64), "P" + std::to_string(i)));
  }
  std::mt19937 random(20261224);
  std::uniform_real_distribution<double> spread(0, 300);
  std::vector<PlotPoint> scattered;
  for (int i = 0; i < 3072; ++i) {
    scattered.push_back(At(5000 + spread(random), 1000 + spread(random), "R" + std::to_string(i)));
    if (i % 7 == 0) scattered.back().mark = PlotMark::kStation;
    if (i % 11 == 0) scattered.back().label.clear();  // a mark without a label is in the way too
  }
  const Case kCases[] = {
      {"5 m grid, every point in view", lattice, 1.8},
      {"5 m grid, 3 pixels a metre", lattice, 3},
      {"5 m grid, zoomed in", lattice, 12},
      {"random points, every one in view", scattered, 1.5},
      {"random points, zoomed in", scattered, 6},
      // A view so large that the grid's cells grow.
      {"5 m grid, an SVG of 20000 x 16000 pixels", lattice, 40, 20000, 16000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    PlotView v;
    v.width = c.width;
    v.height = c.height;
    v.scale = c.scale;
    v.centre_e = 5150;
    v.centre_n = 1120;
    std::vector<double> widths;
    for (const PlotPoint& p : c.points) widths.push_back(7.0 * p.label.size());
    std::vector<int> order(c.points.size());
    std::iota(order.begin(), order.end(), 0);
    std::swap(order[0], order[1000]);  // a highlighted point goes first
    const std::vector<PlacedLabel> placed = PlaceLabels(c.points, order, v, widths, 14);
    ExpectReadable(c.points, v, placed);
    // The grid of cells finds what the slow way finds, in the same order.
    const std::vector<PlacedLabel> by_hand = PlaceLabelsByHand(c.points, order, v, widths, 14);
    ASSERT_EQ(placed.size(), by_hand.size());
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_EQ(placed[i].index, by_hand[i].index);
      EXPECT_EQ(placed[i].side, by_hand[i].side);
    }
  }
  // Where the 5 m grid is 9 pixels apart no label fits between the dots,
  // only outside the grid's border; zoomed in, every label in view finds a
  // place.
  PlotView v;
  v.width = 600;
  v.height = 500;
  v.centre_e = 5150;
  v.centre_n = 1120;
  std::vector<double> widths(lattice.size(), 30);
  std::vector<int> order(lattice.size());
  std::iota(order.begin(), order.end(), 0);
  v.scale = 1.8;
  const std::vector<PlacedLabel> dense = PlaceLabels(lattice, order, v, widths, 14);
  EXPECT_FALSE(dense.empty());
  for (const PlacedLabel& label : dense) {
    const int column = label.index % 64, row = label.index / 64;
    EXPECT_TRUE(column == 0 || column == 63 || row == 0 || row == 47) << label.index;
  }
  v.scale = 12;
  int in_view = 0;
  for (const PlotPoint& p : lattice) {
    const double x = v.X(p.e), y = v.Y(p.n);
    in_view += x >= 45 && x <= v.width - 45 && y >= 20 && y <= v.height - 20 ? 1 : 0;
  }
  EXPECT_GE(PlaceLabels(lattice, order, v, widths, 14).size(), static_cast<size_t>(in_view));
}

TEST(PlotLayout, ALabelTakesTheFirstFreeOfFourPlaces) {
  // Point 0 at pixel (100, 100); the others, unlabelled, block places in
  // turn: a mark 20 pixels right, left, above, below.
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> blockers;  // pixel offsets
    std::optional<LabelSide> side;
  };
  const Case kCases[] = {
      {"nothing near: right", {}, LabelSide::kRight},
      {"a mark right: left", {{20, 0}}, LabelSide::kLeft},
      {"right and left taken: above", {{20, 0}, {-20, 0}}, LabelSide::kAbove},
      {"only below free", {{20, 0}, {-20, 0}, {0, -10}}, LabelSide::kBelow},
      {"all four taken: no label", {{20, 0}, {-20, 0}, {0, -10}, {0, 10}}, std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    PlotView v;
    v.width = v.height = 200;
    v.scale = 1;
    std::vector<PlotPoint> points = {At(0, 0, "ABCD")};
    for (auto [dx, dy] : c.blockers) points.push_back(At(dx, -dy, ""));
    std::vector<int> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    const std::vector<PlacedLabel> placed =
        PlaceLabels(points, order, v, std::vector<double>(points.size(), 28), 12);
    if (!c.side) {
      EXPECT_TRUE(placed.empty());
      continue;
    }
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].side, *c.side);
    EXPECT_EQ(placed[0].box.right - placed[0].box.left, 28);
    EXPECT_EQ(placed[0].box.bottom - placed[0].box.top, 12);
  }
  // At the frame: a point at the right edge puts its label left of it, one
  // near the top right corner below it.
  PlotView v;
  v.width = v.height = 200;
  v.scale = 1;
  // (Pixels (195, 100) and (180, 3).)
  const std::vector<PlotPoint> edge = {At(95, 0, "EDGE"), At(80, 97, "CORNER")};
  const std::vector<PlacedLabel> placed = PlaceLabels(edge, {0, 1}, v, {28, 40}, 12);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].side, LabelSide::kLeft);
  EXPECT_EQ(placed[1].side, LabelSide::kBelow);
  // Nowhere to go inside the view: no label.
  EXPECT_TRUE(PlaceLabels({At(99, 99, "C")}, {0}, v, {40}, 12).empty());
}

TEST(PlotLayout, LabelsKeepClearOfTheNorthArrowAndTheScaleBar) {
  PlotView v;
  v.width = 400;
  v.height = 300;
  v.scale = 1;
  const ScaleBar bar = ChooseScaleBar(v.scale, v.width / 4.0);
  const std::vector<LabelBox> clear = KeepClearBoxes(v, bar, 14, 30);
  ASSERT_EQ(clear.size(), 2u);
  // Each box holds what is drawn: the arrow from its tip to its N, the bar
  // from its left end to the longer of its line and its text.
  const NorthArrow arrow = PlaceNorthArrow(v.width, v.height);
  const ScaleBarPlace place = PlaceScaleBar(v.width, v.height);
  EXPECT_TRUE(clear[0].left <= arrow.x - arrow.half_width &&
              clear[0].right >= arrow.x + arrow.half_width);
  EXPECT_TRUE(clear[0].top <= arrow.tip_y && clear[0].bottom >= arrow.base_y + 14);
  EXPECT_TRUE(clear[1].left <= place.left && clear[1].right >= place.left + bar.pixels);
  EXPECT_TRUE(clear[1].top <= place.base_y - 4 - 14 && clear[1].bottom >= place.base_y);
  EXPECT_GE(KeepClearBoxes(v, bar, 14, 500)[1].right, place.left + 4 + 500);
  // A point just left of the arrow puts its label left of it, not over
  // the arrow; one just above the bar's text, above it.
  // (Pixels (360, 25) and (22, 265).)
  const std::vector<PlotPoint> points = {At(arrow.x - 20 - 200, 150 - 25, "NEAR-N"),
                                         At(place.left + 10 - 200, 150 - (place.base_y - 23), "BAR")};
  const std::vector<double> widths = {20, 21};
  const std::vector<PlacedLabel> free = PlaceLabels(points, {0, 1}, v, widths, 14);
  ASSERT_EQ(free.size(), 2u);
  EXPECT_EQ(free[0].side, LabelSide::kRight);
  EXPECT_EQ(free[1].side, LabelSide::kRight);
  EXPECT_TRUE(Overlaps(free[0].box, clear[0]));
  EXPECT_TRUE(Overlaps(free[1].box, clear[1]));
  const std::vector<PlacedLabel> placed = PlaceLabels(points, {0, 1}, v, widths, 14, clear);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].side, LabelSide::kLeft);
  EXPECT_EQ(placed[1].side, LabelSide::kAbove);
  for (const PlacedLabel& label : placed) {
    for (const LabelBox& box : clear) EXPECT_FALSE(Overlaps(label.box, box));
  }
}

TEST(PlotLayout, LabelsOutsideTheViewOrEmptyAreNotCandidates) {
  const std::vector<PlotPoint> points = {At(0, 0, ""), At(1000, 0, "FAR"), At(20, 20, "NEAR")};
  PlotView v;
  v.width = 100;
  v.height = 100;
  v.scale = 1;
  const std::vector<PlacedLabel> placed = PlaceLabels(points, {0, 1, 2}, v, {20, 20, 20}, 12);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].index, 2);
}

TEST(PlotLayout, FitAllLeavesRoomForTheLabels) {
  struct Case {
    const char* what;
    std::vector<PlotPoint> points;
  };
  const Case kCases[] = {
      {"one point", {At(512600, 3452800, "P1")}},
      {"a line along E", {At(0, 0, "WEST"), At(100, 0, "EAST-MOST")}},
      {"a long name at the east", {At(0, 0, "A"), At(50, 80, "B"), At(100, 40, "LONGNAME")}},
      {"10 km apart", {At(500000, 3450000, "S1"), At(510000, 3460000, "S2")}},
      {"range limits", {At(-999999.999, -999999.999, "LO"), At(9999999.999, 9999999.999, "HI")}},
      {"a line along N", {At(0, 0, "SOUTH"), At(0, 100, "NORTH")}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<double> widths;
    for (const PlotPoint& p : c.points) widths.push_back(7.0 * p.label.size());
    const PlotView plain = FitAll(c.points, 400, 300, 20);
    const PlotView v = FitAll(c.points, 400, 300, widths, 14, 20);
    // The same centre, never less than half the scale.
    EXPECT_EQ(v.centre_e, plain.centre_e);
    EXPECT_EQ(v.centre_n, plain.centre_n);
    EXPECT_LE(v.scale, plain.scale);
    EXPECT_GE(v.scale, plain.scale / 2);
    for (size_t i = 0; i < c.points.size(); ++i) {
      const PlotPoint& p = c.points[i];
      EXPECT_GE(v.X(p.e), 20 - 1e-6);
      EXPECT_LE(v.Y(p.n), 280 + 1e-6);
      const LabelBox box = LabelBoxAt(v.X(p.e), v.Y(p.n), widths[i], 14, p.mark, LabelSide::kRight);
      EXPECT_LE(box.right, 400) << p.label;
      EXPECT_GE(box.top, 0) << p.label;
      EXPECT_LE(box.bottom, 300) << p.label;
    }
    // So every label is drawn, at its first place.
    std::vector<int> order(c.points.size());
    std::iota(order.begin(), order.end(), 0);
    const std::vector<PlacedLabel> placed = PlaceLabels(c.points, order, v, widths, 14);
    EXPECT_EQ(placed.size(), c.points.size());
    for (const PlacedLabel& label : placed) EXPECT_EQ(label.side, LabelSide::kRight);
  }
  // Without labels, or with none wide enough to matter, the fit is the plain one.
  const std::vector<PlotPoint> two = {At(0, 0, ""), At(100, 0, "")};
  EXPECT_EQ(FitAll(two, 400, 300, {0, 0}, 14, 20).scale, FitAll(two, 400, 300, 20).scale);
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
