// The test seam of point_plot.h: what the plot shows, read from its state,
// for tests that check the view without looking at its pixels.
#pragma once

#include <QPointF>
#include <optional>
#include <vector>

#include "ui/plot/point_plot.h"

namespace rafui {

struct PlotAccess {
  // The points in row order, as the plot read them.
  static const std::vector<raf::PlotPoint>& Points(const PointPlot& plot) { return plot.points_; }
  static const raf::PlotView& View(const PointPlot& plot) { return plot.view_; }
  // Whether the view is the one that fits all points.
  static bool Fitted(const PointPlot& plot) { return plot.fitted_; }
  static int HighlightedRow(const PointPlot& plot) { return plot.highlighted_row_; }
  // Where row's point is drawn, in widget pixels; nullopt for a row without one.
  static std::optional<QPointF> PixelOf(const PointPlot& plot, int row) {
    const int i = plot.IndexOfRow(row);
    if (i < 0) return std::nullopt;
    return QPointF(plot.view_.X(plot.points_[i].e), plot.view_.Y(plot.points_[i].n));
  }
  // The labels the current view draws, in drawing order.
  static std::vector<raf::PlacedLabel> PlacedLabels(const PointPlot& plot) {
    return plot.PlacedLabels();
  }
  // The rows whose labels the current view draws, in drawing order.
  static std::vector<int> LabelledRows(const PointPlot& plot) {
    std::vector<int> rows;
    for (const raf::PlacedLabel& label : plot.PlacedLabels())
      rows.push_back(plot.points_[label.index].row);
    return rows;
  }
};

}  // namespace rafui
