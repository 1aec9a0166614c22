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
//  - A label is drawn only where it covers no other point's mark, no label
//    drawn before it, neither the north arrow nor the scale bar, and
//    nothing outside the view: of the four places
//    around its point, right, left, above and below, the first that is free
//    is taken; with none free the label is left out. Points are taken in
//    the order given (the caller puts a highlighted point first, so its
//    label has the first choice), and the result never depends on how the
//    points are spread in memory. Boxes are found through a grid of cells
//    over the view, so the cost grows with the points, not their square.
//  - FitAll given the labels' widths also leaves room right of every point
//    for its label, so after fit-all each label's first place lies inside
//    the view.
//  - The scale bar is the longest 1-2-5 length (..., 0.5, 1, 2, 5, 10, ...
//    metres) not longer than the pixels it may take; it stands on a box of
//    the background, which hides the marks beneath it.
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
// The same with room for the labels: label_widths by index into points
// (missing or 0: no label), every label label_height pixels high. The
// points stay centred as above; the scale shrinks until the label right of
// each point ends inside the view, but never below half the scale without
// labels (a label wider than that allows is then placed elsewhere or left
// out, as PlaceLabels decides).
PlotView FitAll(const std::vector<PlotPoint>& points, int width, int height,
                const std::vector<double>& label_widths, double label_height,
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

// A box in view pixels, left < right, top < bottom.
struct LabelBox {
  double left, top, right, bottom;
};
// True when the boxes share an area; boxes that only touch do not.
bool Overlaps(const LabelBox& a, const LabelBox& b);

// The box a mark covers, its point drawn at pixel (x, y).
LabelBox MarkBox(double x, double y, PlotMark mark);

// Where a label stands beside its point, in the order they are tried.
enum class LabelSide : uint8_t { kRight, kLeft, kAbove, kBelow };
inline constexpr LabelSide kLabelSides[] = {LabelSide::kRight, LabelSide::kLeft,
                                            LabelSide::kAbove, LabelSide::kBelow};
// A label's box beside a point drawn at pixel (x, y): right and left of the
// mark, centred on the point's height, a gap of 3 pixels beyond the mark;
// above and below, centred on the point, one pixel beyond the mark.
LabelBox LabelBoxAt(double x, double y, double width, double height, PlotMark mark,
                    LabelSide side);

struct PlacedLabel {
  int index;  // into points
  LabelSide side;
  LabelBox box;
};

// The labels to draw, in the order of `order` (indices into points), each
// at its first free place. widths gives a label's width in pixels by index
// into points; every label is height pixels high. Only points inside the
// view with a label and a width are candidates; every point within a mark's
// radius of the view is an obstacle, and so is each box of keep_clear (the
// north arrow, the scale bar: KeepClearBoxes).
std::vector<PlacedLabel> PlaceLabels(const std::vector<PlotPoint>& points,
                                     const std::vector<int>& order, const PlotView& view,
                                     const std::vector<double>& widths, double height,
                                     const std::vector<LabelBox>& keep_clear = {});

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

// Where the scale bar goes: its line from (left, base_y) bar.pixels long,
// its ends rising 5 pixels, its text from (left + 4) on the baseline
// base_y - 4.
struct ScaleBarPlace {
  double left, base_y;
};
ScaleBarPlace PlaceScaleBar(int width, int height);

// The box the scale bar for `bar` and its text take, a pixel round them.
// It is filled with the background before the bar is drawn, so no point's
// mark shows through the bar or between its letters ("5●0 m").
LabelBox ScaleBarBox(const PlotView& view, const ScaleBar& bar, double text_height,
                     double bar_text_width);

// What no label may cover in a view: the north arrow with its N below, and
// the scale bar for `bar` with its text (ScaleBarBox). text_height is the
// height of their text, bar_text_width the width of bar.text, both in
// pixels.
std::vector<LabelBox> KeepClearBoxes(const PlotView& view, const ScaleBar& bar,
                                     double text_height, double bar_text_width);

// The label width an SVG renderer will roughly need at font size px: ASCII
// is 0.7 of the size (about the widest average of the common sans-serif
// faces), other characters one size.
double ApproximateLabelWidth(std::string_view utf8, double px);

}  // namespace raf
