// The plot beside a point grid (point output and coordinate edit windows):
// a PointPlot over the grid's own model, following the grid's cursor, and a
// click on a point moving the grid's cursor to its row (through the grid's
// leave check, as a click into the grid would). A row is drawn when its N
// and E start with numbers; its name is the label.
#pragma once

#include <functional>

#include "plot/plot_layout.h"
#include "ui/plot/point_plot.h"

class QPushButton;

namespace rafui {

class PointGrid;

struct GridPlotOptions {
  // Rows that the coordinate import's range check refuses are drawn red.
  bool flag_refused_rows = false;
  // The mark of row r (stations of a job); nullptr: every row a point.
  std::function<raf::PlotMark(int row)> mark_of;
};

// The plot at `area` of parent, and under it the fit-all button
// (PlotFitButton, "全  图") at `button`.
PointPlot* AttachGridPlot(PointGrid* grid, QWidget* parent, const QRect& area,
                          const QRect& button, GridPlotOptions options);

// The fit-all button of a plot.
QPushButton* MakePlotFitButton(PointPlot* plot, const QRect& geometry, QWidget* parent);

}  // namespace rafui
