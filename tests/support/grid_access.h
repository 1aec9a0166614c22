// The test seam of point_grid.h: the grid's editing state, for tests that
// check when a cell editor is open and whether a cell was typed into.
#pragma once

#include <QAbstractItemView>

#include "ui/grid/point_grid.h"

namespace rafui {

struct GridAccess {
  static bool CellTyped(const PointGrid& grid) { return grid.cell_typed_; }
  // true while a cell editor is open.
  static bool IsEditing(const PointGrid& grid) {
    return grid.state() == QAbstractItemView::EditingState;
  }
};

}  // namespace rafui
