// The editable point grid of the point output and coordinate edit windows
// (control StringGrid1): a table view over a PointGridModel whose header is
// grid row 0. It keeps the grids' typing rules:
//  - every character typed into a cell follows NameCharacters (name and code
//    columns) or CoordinateCharacters (coordinate columns);
//  - any key pressed in the grid, arrow keys included, sets the cell-typed
//    flag;
//  - when the cursor is about to leave a cell with the flag set, the flag is
//    cleared and LeaveCell judges the cell's text (the open editor's text
//    when it is being edited): the text may be rewritten, and an
//    out-of-range coordinate shows the range message and keeps the cursor in
//    the cell. Without a key press since the last move nothing is checked.
#pragma once

#include <QPointer>
#include <QTableView>
#include <vector>

#include "ui/grid/point_grid_model.h"

class QLineEdit;

namespace rafui {

class Prompts;
class PointGridDelegate;

class PointGrid : public QTableView {
  Q_OBJECT

 public:
  PointGrid(std::vector<GridColumn> columns, Prompts& prompts, QWidget* parent = nullptr);

  PointGridModel& Model() { return *model_; }
  const PointGridModel& Model() const { return *model_; }

  // Writes the text of a cell still being edited into the model and closes
  // the editor, so that what the user sees is what a button stores or saves.
  // No cell check runs.
  void FinishEditing();
  // Puts the cursor on (row, column) of the model without checking the cell
  // it leaves; clears the cell-typed flag.
  void MoveCursorTo(int row, int column);
  // Shows message (title "提示", OK button) and puts the cursor on (row,
  // column): how the windows refuse a row they cannot store or save.
  void RefuseRow(const QString& message, int row, int column);
  // The header row's background.
  void SetHeaderColour(const QColor& colour);

  // Called by the selection model before the cursor moves from `from`.
  bool MayLeave(const QModelIndex& from);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  friend class PointGridDelegate;
  // Tests read the editing state through GridAccess (tests/support/grid_access.h).
  friend struct GridAccess;
  // Applies the column's key rule to a key typed into the editor; true when
  // the key was dealt with and must not reach the editor.
  bool FilterEditorKey(QLineEdit* editor, int column, QKeyEvent* event);

  Prompts& prompts_;
  PointGridModel* model_;
  PointGridDelegate* delegate_;
  bool cell_typed_ = false;
  bool unchecked_move_ = false;
};

}  // namespace rafui
