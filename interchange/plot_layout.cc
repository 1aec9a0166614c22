#include "interchange/plot_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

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

constexpr double kLabelGap = 8;  // pixels between a point and its label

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

LabelBox LabelBoxFor(double x, double y, double width, double height) {
  return {x + kLabelGap, y - height * 0.75, x + kLabelGap + width, y + height * 0.25};
}

std::vector<int> ThinLabels(const std::vector<PlotPoint>& points, const std::vector<int>& order,
                            const PlotView& view, const std::vector<double>& widths,
                            double height) {
  // Boxes placed so far, found through the cells of a coarse grid they
  // touch; a cell is one label high and four wide.
  const double cell_w = std::max(height * 4, 1.0);
  const double cell_h = std::max(height, 1.0);
  std::unordered_map<int64_t, std::vector<int>> cells;
  std::vector<LabelBox> placed;
  std::vector<int> shown;
  auto cell_key = [](int64_t cx, int64_t cy) { return (cx << 32) ^ (cy & 0xffffffff); };
  for (int index : order) {
    if (index < 0 || static_cast<size_t>(index) >= points.size()) continue;
    const PlotPoint& p = points[index];
    const double w = static_cast<size_t>(index) < widths.size() ? widths[index] : 0;
    if (p.label.empty() || w <= 0 || !InView(view, p.e, p.n, 0)) continue;
    const LabelBox box = LabelBoxFor(view.X(p.e), view.Y(p.n), w, height);
    const int64_t cx0 = static_cast<int64_t>(std::floor(box.left / cell_w));
    const int64_t cx1 = static_cast<int64_t>(std::floor(box.right / cell_w));
    const int64_t cy0 = static_cast<int64_t>(std::floor(box.top / cell_h));
    const int64_t cy1 = static_cast<int64_t>(std::floor(box.bottom / cell_h));
    bool clear = true;
    for (int64_t cy = cy0; cy <= cy1 && clear; ++cy) {
      for (int64_t cx = cx0; cx <= cx1 && clear; ++cx) {
        auto found = cells.find(cell_key(cx, cy));
        if (found == cells.end()) continue;
        for (int other : found->second) {
          const LabelBox& b = placed[other];
          if (box.left < b.right && b.left < box.right && box.top < b.bottom &&
              b.top < box.bottom) {
            clear = false;
            break;
          }
        }
      }
    }
    if (!clear) continue;
    const int id = static_cast<int>(placed.size());
    placed.push_back(box);
    for (int64_t cy = cy0; cy <= cy1; ++cy) {
      for (int64_t cx = cx0; cx <= cx1; ++cx) cells[cell_key(cx, cy)].push_back(id);
    }
    shown.push_back(index);
  }
  return shown;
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
