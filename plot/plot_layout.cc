#include "plot/plot_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "interchange/decimal_prefix.h"

namespace raf {
namespace {

double ClampScale(double scale) { return std::clamp(scale, kMinScale, kMaxScale); }

// The text without the bytes 0..32 at its ends, as TrimText, without a copy.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  return text;
}

std::optional<double> NumberOf(std::string_view text) {
  const std::string_view trimmed = Trimmed(text);
  if (DecimalPrefixLength(trimmed) == 0) return std::nullopt;
  const double value = DecimalPrefix(trimmed);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

constexpr double kLabelGap = 3;    // pixels between a mark and a label beside it
constexpr double kLabelRise = 1;   // pixels between a mark and a label above or below it
constexpr double kFrameGap = 2;    // pixels fit-all keeps between a label and the frame
// Pixels: the side of a cell of PlaceLabels' grid. Small enough that a
// label covers whole cells, where one entry tells that it is not free.
constexpr double kCellSide = 8;
constexpr double kMostCells = 65536;

// The radius of a point's mark in pixels.
double MarkRadius(PlotMark mark) {
  return mark == PlotMark::kStation ? kStationRadius : kPointRadius;
}

}  // namespace

std::optional<PlotPoint> PlotPointFromTexts(std::string_view label, std::string_view n,
                                            std::string_view e) {
  const std::optional<double> nv = NumberOf(n);
  const std::optional<double> ev = NumberOf(e);
  if (!nv || !ev) return std::nullopt;
  PlotPoint point;
  point.n = *nv;
  point.e = *ev;
  point.label = std::string(label);
  return point;
}

PlotView FitAll(const std::vector<PlotPoint>& points, int width, int height, int margin) {
  PlotView view;
  view.width = std::max(width, 1);
  view.height = std::max(height, 1);
  if (points.empty()) return view;
  double min_e = points[0].e, max_e = points[0].e, min_n = points[0].n, max_n = points[0].n;
  for (const PlotPoint& p : points) {
    min_e = std::min(min_e, p.e);
    max_e = std::max(max_e, p.e);
    min_n = std::min(min_n, p.n);
    max_n = std::max(max_n, p.n);
  }
  // Halves first: the sum of two coordinates near the limits stays exact
  // enough, and the centre never overflows.
  view.centre_e = min_e / 2 + max_e / 2;
  view.centre_n = min_n / 2 + max_n / 2;
  const double span_e = std::max(max_e - min_e, kMinSpan);
  const double span_n = std::max(max_n - min_n, kMinSpan);
  const double room_w = std::max(view.width - 2.0 * margin, 1.0);
  const double room_h = std::max(view.height - 2.0 * margin, 1.0);
  view.scale = ClampScale(std::min(room_w / span_e, room_h / span_n));
  return view;
}

PlotView FitAll(const std::vector<PlotPoint>& points, int width, int height,
                const std::vector<double>& label_widths, double label_height, int margin) {
  PlotView view = FitAll(points, width, height, margin);
  if (points.empty()) return view;
  // The label right of a point drawn at X = W/2 + s*dx ends at
  // X + gap + w, which must stay within W - kFrameGap: for a point east of
  // the centre that bounds s; a point at or west of it needs only that the
  // label fits in half the view. Likewise up and down for half its height.
  const double half_w = view.width / 2.0 - kFrameGap;
  const double half_h = view.height / 2.0 - kFrameGap - label_height / 2;
  double scale = view.scale;
  for (size_t i = 0; i < points.size() && i < label_widths.size(); ++i) {
    const PlotPoint& p = points[i];
    if (label_widths[i] <= 0 || p.label.empty()) continue;
    const double reach = MarkRadius(p.mark) + kLabelGap + label_widths[i];
    const double dx = p.e - view.centre_e;
    const double dy = std::abs(p.n - view.centre_n);
    if (reach < half_w && dx > 0) scale = std::min(scale, (half_w - reach) / dx);
    if (half_h > 0 && dy > 0) scale = std::min(scale, half_h / dy);
  }
  view.scale = ClampScale(std::max(scale, view.scale / 2));
  return view;
}

PlotView ZoomAbout(const PlotView& view, double x, double y, double factor) {
  const double e = view.E(x);
  const double n = view.N(y);
  PlotView zoomed = view;
  zoomed.scale = ClampScale(view.scale * factor);
  // Keep (e, n) under (x, y).
  zoomed.centre_e = e - (x - view.width / 2.0) / zoomed.scale;
  zoomed.centre_n = n + (y - view.height / 2.0) / zoomed.scale;
  return zoomed;
}

PlotView Pan(const PlotView& view, double dx, double dy) {
  PlotView moved = view;
  moved.centre_e -= dx / view.scale;
  moved.centre_n += dy / view.scale;
  return moved;
}

PlotView CentreOn(const PlotView& view, double e, double n) {
  PlotView moved = view;
  moved.centre_e = e;
  moved.centre_n = n;
  return moved;
}

PlotView Resized(const PlotView& view, int width, int height) {
  PlotView resized = view;
  resized.width = std::max(width, 1);
  resized.height = std::max(height, 1);
  return resized;
}

bool InView(const PlotView& view, double e, double n, double slack) {
  const double x = view.X(e);
  const double y = view.Y(n);
  return x >= -slack && x <= view.width + slack && y >= -slack && y <= view.height + slack;
}

int PointAt(const std::vector<PlotPoint>& points, const PlotView& view, double x, double y,
            double radius) {
  int best = -1;
  double best_d2 = radius * radius;
  for (size_t i = 0; i < points.size(); ++i) {
    const double dx = view.X(points[i].e) - x;
    const double dy = view.Y(points[i].n) - y;
    const double d2 = dx * dx + dy * dy;
    if (d2 <= best_d2) {
      best = static_cast<int>(i);
      best_d2 = d2;
    }
  }
  return best;
}

bool Overlaps(const LabelBox& a, const LabelBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

LabelBox MarkBox(double x, double y, PlotMark mark) {
  const double r = MarkRadius(mark);
  return {x - r, y - r, x + r, y + r};
}

LabelBox LabelBoxAt(double x, double y, double width, double height, PlotMark mark,
                    LabelSide side) {
  const double r = MarkRadius(mark);
  switch (side) {
    case LabelSide::kRight:
      return {x + r + kLabelGap, y - height / 2, x + r + kLabelGap + width, y + height / 2};
    case LabelSide::kLeft:
      return {x - r - kLabelGap - width, y - height / 2, x - r - kLabelGap, y + height / 2};
    case LabelSide::kAbove:
      return {x - width / 2, y - r - kLabelRise - height, x + width / 2, y - r - kLabelRise};
    case LabelSide::kBelow:
      return {x - width / 2, y + r + kLabelRise, x + width / 2, y + r + kLabelRise + height};
  }
  return {x, y, x, y};
}

namespace {

// Boxes found by the cells of a grid over the view that they touch: each
// cell heads a list of entries in one flat pool, so filling it allocates
// only as the pool grows. A box reaching past the view is filed in the
// cells at the view's edge.
class BoxGrid {
 public:
  BoxGrid(const PlotView& view, double side)
      : side_(side),
        columns_(static_cast<int>(std::ceil(view.width / side)) + 1),
        rows_(static_cast<int>(std::ceil(view.height / side)) + 1),
        heads_(static_cast<size_t>(columns_) * rows_, -1) {}

  void Add(const LabelBox& box, int owner) {
    const int id = static_cast<int>(boxes_.size());
    boxes_.push_back(box);
    owners_.push_back(owner);
    Cells(box, [&](size_t cell) {
      entries_.push_back({id, heads_[cell]});
      heads_[cell] = static_cast<int>(entries_.size()) - 1;
    });
  }

  // True when box overlaps a filed box whose owner is not `except`.
  bool Hits(const LabelBox& box, int except) const {
    const int c0 = Cell(box.left, columns_), c1 = Cell(box.right, columns_);
    const int r0 = Cell(box.top, rows_), r1 = Cell(box.bottom, rows_);
    // First the cells box covers beyond all four edges: any box filed in
    // one reaches into its closed square and so overlaps box. Where the
    // marks crowd, one entry of one cell decides.
    for (int r = std::max(r0, 1); r <= std::min(r1, rows_ - 2); ++r) {
      if (!(box.top < r * side_ && box.bottom > (r + 1) * side_)) continue;
      for (int c = std::max(c0, 1); c <= std::min(c1, columns_ - 2); ++c) {
        if (!(box.left < c * side_ && box.right > (c + 1) * side_)) continue;
        for (int e = heads_[static_cast<size_t>(r) * columns_ + c]; e >= 0; e = entries_[e].next) {
          if (owners_[entries_[e].box] != except) return true;
        }
      }
    }
    // Then each box filed in a cell that box touches.
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        for (int e = heads_[static_cast<size_t>(r) * columns_ + c]; e >= 0; e = entries_[e].next) {
          const int id = entries_[e].box;
          if (owners_[id] != except && Overlaps(box, boxes_[id])) return true;
        }
      }
    }
    return false;
  }

 private:
  struct Entry {
    int box;
    int next;
  };

  int Cell(double at, int count) const {
    return static_cast<int>(std::clamp(std::floor(at / side_), 0.0, count - 1.0));
  }

  // Calls visit(cell) for each cell the box touches (the clamped cells of
  // Cell: a box filed in cell (c, r) reaches into its closed square, or
  // lies beyond the view on the side of an edge cell).
  template <typename Visit>
  void Cells(const LabelBox& box, Visit visit) const {
    const int c0 = Cell(box.left, columns_), c1 = Cell(box.right, columns_);
    const int r0 = Cell(box.top, rows_), r1 = Cell(box.bottom, rows_);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) visit(static_cast<size_t>(r) * columns_ + c);
    }
  }

  double side_;
  int columns_, rows_;
  std::vector<int> heads_;
  std::vector<Entry> entries_;
  std::vector<LabelBox> boxes_;
  std::vector<int> owners_;
};

}  // namespace

std::vector<PlacedLabel> PlaceLabels(const std::vector<PlotPoint>& points,
                                     const std::vector<int>& order, const PlotView& view,
                                     const std::vector<double>& widths, double height,
                                     const std::vector<LabelBox>& keep_clear) {
  // Marks and labels share one grid: a label may cover neither another
  // point's mark nor another label; its own mark it never reaches.
  // Cells of kCellSide, fewer and larger in a view so large (an SVG of
  // 20000 pixels a side) that the grid would outweigh the points.
  const double area = static_cast<double>(view.width) * view.height;
  BoxGrid grid(view, std::max(kCellSide, std::sqrt(area / kMostCells)));
  for (const LabelBox& box : keep_clear) grid.Add(box, -1);
  for (size_t i = 0; i < points.size(); ++i) {
    const PlotPoint& p = points[i];
    if (!InView(view, p.e, p.n, MarkRadius(p.mark))) continue;
    grid.Add(MarkBox(view.X(p.e), view.Y(p.n), p.mark), static_cast<int>(i));
  }
  const LabelBox frame{0, 0, static_cast<double>(view.width), static_cast<double>(view.height)};
  std::vector<PlacedLabel> placed;
  for (int index : order) {
    if (index < 0 || static_cast<size_t>(index) >= points.size()) continue;
    const PlotPoint& p = points[index];
    const double w = static_cast<size_t>(index) < widths.size() ? widths[index] : 0;
    if (p.label.empty() || !(w > 0) || !InView(view, p.e, p.n, 0)) continue;
    const double x = view.X(p.e), y = view.Y(p.n);
    for (LabelSide side : kLabelSides) {
      const LabelBox box = LabelBoxAt(x, y, w, height, p.mark, side);
      if (box.left < frame.left || box.right > frame.right || box.top < frame.top ||
          box.bottom > frame.bottom || grid.Hits(box, index)) {
        continue;
      }
      // Filed under no point: it stands in the way of every later label.
      grid.Add(box, -1);
      placed.push_back({index, side, box});
      break;
    }
  }
  return placed;
}

ScaleBar ChooseScaleBar(double scale, double max_pixels) {
  ScaleBar bar;
  if (!(scale > 0) || !(max_pixels > 0)) return bar;
  const double most = max_pixels / scale;  // metres the bar may span
  double decade = std::pow(10.0, std::floor(std::log10(most)));
  double metres = decade;
  for (double step : {5.0, 2.0, 1.0}) {
    if (step * decade <= most * (1 + 1e-12)) {
      metres = step * decade;
      break;
    }
  }
  bar.metres = metres;
  bar.pixels = metres * scale;
  char text[64];
  if (metres >= 1000) {
    std::snprintf(text, sizeof text, "%g km", metres / 1000);
  } else {
    std::snprintf(text, sizeof text, "%g m", metres);
  }
  bar.text = text;
  return bar;
}

NorthArrow PlaceNorthArrow(int width, int /*height*/) {
  return {width - 20.0, 10.0, 40.0, 7.0};
}

ScaleBarPlace PlaceScaleBar(int /*width*/, int height) { return {12.0, height - 12.0}; }

LabelBox ScaleBarBox(const PlotView& view, const ScaleBar& bar, double text_height,
                     double bar_text_width) {
  const ScaleBarPlace place = PlaceScaleBar(view.width, view.height);
  // A pixel around it for the pen and the antialiasing.
  return {place.left - 1, place.base_y - 4 - text_height - 1,
          place.left + std::max(bar.pixels, 4 + bar_text_width) + 1, place.base_y + 1};
}

std::vector<LabelBox> KeepClearBoxes(const PlotView& view, const ScaleBar& bar,
                                     double text_height, double bar_text_width) {
  const NorthArrow arrow = PlaceNorthArrow(view.width, view.height);
  return {
      {arrow.x - 10, arrow.tip_y - 1, arrow.x + 10, arrow.base_y + text_height + 1},
      ScaleBarBox(view, bar, text_height, bar_text_width),
  };
}

double ApproximateLabelWidth(std::string_view utf8, double px) {
  double width = 0;
  for (unsigned char c : utf8) {
    if (c < 0x80) {
      width += 0.7 * px;
    } else if ((c & 0xc0) != 0x80) {
      width += px;  // the lead byte of a character beyond ASCII
    }
  }
  return width;
}

}  // namespace raf
