// What a plot of points draws, decided once for the windows and for the SVG
// file, so both show the same picture of the same points.
//
//  - View: E to the right, N up, one scale (pixels per metre) for both axes.
//    Pixel (0, 0) is the top left corner; y grows downwards, so a larger N
//    is a smaller y. The view's centre (width / 2, height / 2) shows the
//    ground point (centre_e, centre_n).
//  - FitAll puts every point inside the view less a margin. Points spread
//    over less than kMinSpan metres (one point, every point at one place)
//    are shown as if they spanned kMinSpan, so they sit at the centre at a
//    usable scale. An empty list gives the view of (0, 0) at scale 1.
//  - Zoom keeps the ground point under the cursor where it is; the scale
//    stays within kMinScale..kMaxScale, so a view over the whole range of
//    coordinates (-999999.999..9999999.999) and one of a few millimetres are
//    both possible and no pixel position overflows.
//  - Labels are thinned: a label is drawn only when its box overlaps no box
//    drawn before it. Boxes are taken in the order given (the caller puts a
//    highlighted point first), so the first point's label is always drawn
//    and the result never depends on how the points are spread in memory.
//  - The scale bar is the longest 1-2-5 length (..., 0.5, 1, 2, 5, 10, ...
//    metres) not longer than the pixels it may take.
//  - The north arrow stands in the top right corner and points up.
// Everything here is pure arithmetic: no font, no file, no window. Label
// widths come from the caller, who knows the font.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace raf {

enum class PlotMark : uint8_t { kPoint, kStation };

struct PlotPoint {
  double e = 0;
  double n = 0;
  std::string label;  // UTF-8
  PlotMark mark = PlotMark::kPoint;
  bool flagged = false;  // a value the range check refuses: drawn red
  int row = -1;          // the grid row or list line the point comes from
};

inline constexpr double kMinSpan = 1.0;       // metres
inline constexpr double kMinScale = 1e-6;     // pixels per metre
inline constexpr double kMaxScale = 1e4;      // pixels per metre
inline constexpr int kFitMargin = 40;         // pixels kept free around fit-all
// The marks, in pixels, as the windows and the SVG draw them: a dot of this
// radius for a point, a triangle of this half-width for a station.
inline constexpr double kPointRadius = 3;
inline constexpr double kStationRadius = 5;

struct PlotView {
  int width = 1;
  int height = 1;
  double scale = 1;  // pixels per metre
  double centre_e = 0;
  double centre_n = 0;

  double X(double e) const { return width / 2.0 + (e - centre_e) * scale; }
  double Y(double n) const { return height / 2.0 - (n - centre_n) * scale; }
  double E(double x) const { return centre_e + (x - width / 2.0) / scale; }
  double N(double y) const { return centre_n - (y - height / 2.0) / scale; }
};

// The point from a row's texts: nullopt unless N and E both start with a
// number (DecimalPrefix) whose value is finite.
std::optional<PlotPoint> PlotPointFromTexts(std::string_view label, std::string_view n,
                                            std::string_view e);

PlotView FitAll(const std::vector<PlotPoint>& points, int width, int height,
                int margin = kFitMargin);
// The view scaled by factor about pixel (x, y).
PlotView ZoomAbout(const PlotView& view, double x, double y, double factor);
// The view moved so that the ground follows the cursor by (dx, dy) pixels.
PlotView Pan(const PlotView& view, double dx, double dy);
// The view with the same scale, centred on (e, n).
PlotView CentreOn(const PlotView& view, double e, double n);
// A new size with the same centre and scale.
PlotView Resized(const PlotView& view, int width, int height);

// True when (e, n) lies in the view enlarged by slack pixels on every side.
bool InView(const PlotView& view, double e, double n, double slack);

// The index (into points) of the point nearest pixel (x, y) within radius
// pixels; -1 when none is that close.
int PointAt(const std::vector<PlotPoint>& points, const PlotView& view, double x, double y,
            double radius);

// A label's box: it starts gap pixels right of the point and is centred a
// little above it.
struct LabelBox {
  double left, top, right, bottom;
};
LabelBox LabelBoxFor(double x, double y, double width, double height);

// Which of the candidates (indices into points) get their label drawn.
// width_of gives a label's width in pixels; every label is height pixels
// high. Only points inside the view are candidates; the result keeps the
// order of `order`.
std::vector<int> ThinLabels(const std::vector<PlotPoint>& points, const std::vector<int>& order,
                            const PlotView& view, const std::vector<double>& widths,
                            double height);

struct ScaleBar {
  double metres = 0;
  double pixels = 0;
  std::string text;  // "500 m", "2 km", "0.05 m"
};
ScaleBar ChooseScaleBar(double scale, double max_pixels);

// Where the north arrow goes: its tip at (x, tip_y), its base at (x, base_y).
struct NorthArrow {
  double x, tip_y, base_y, half_width;
};
NorthArrow PlaceNorthArrow(int width, int height);

// The label width an SVG renderer will roughly need at font size px: ASCII
// is 0.7 of the size (about the widest average of the common sans-serif
// faces), other characters one size.
double ApproximateLabelWidth(std::string_view utf8, double px);

}  // namespace raf
