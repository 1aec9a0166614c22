// 坐标编辑: the coordinate edit window, CoordinateEditWindow, of the import:
// the points of a coordinate file in a grid of 3072 rows (name, N, E, Z) that the user may
// correct, and OK storing every complete row as a point record.
//
// The file is read once, when the window is made, through the reader the
// `raf import` command uses, and its rows are checked as that import
// checks them (raf::RowCheck): in a format given by name, only a
// coordinate outside -999999.999..9999999.999 or that would be stored as
// another number refuses a row, and the record keeps the first 8 bytes of
// the name as the reader gave it; in a format recognised, a name over 8
// bytes or with a character the name rule refuses refuses it too. A
// complete row whose N or E is no number at all is refused as well (it
// would be a point at 0). Refused rows are shown red with the reason as
// tooltip, and turn plain once corrected. OK refuses the whole grid while
// one such row remains, storing nothing and putting the cursor on the
// cell; otherwise it appends the rows in order and stops at the first
// record the card cannot take.
// "N/E 互换" swaps the N and E of every row; pressed again, it swaps them
// back. "坐标转换" projects or transforms the grid's rows in place (the
// latitudes and longitudes of a GNSS list into a zone, say); OK then stores
// them as any other rows. What it did (a projection's CRSs as PROJ names
// them, or the transformation's model) is said in the title, as is the
// projection a list of latitudes and longitudes was read through.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

#include "interchange/exchange_format.h"
#include "interchange/exchange_text.h"
#include "store/record_area.h"
#include "ui/actions/import_reading.h"

class QPushButton;

namespace rafui {

class CardAction;
class Prompts;
class PointGrid;
struct ShownCard;
class PointPlot;

class CoordinateEditWindow : public QDialog {
  Q_OBJECT

 public:
  // Reads `path` in `format` into the grid, UTF-8 recognised unless the
  // encoding is given; a file that cannot be read shows its message (on
  // `parent`, the window not being shown yet) and leaves the grid empty.
  CoordinateEditWindow(const ShownCard& card, Prompts& prompts, const QString& path,
                       raf::ExchangeFormat format, raf::FileNo target, QWidget* parent = nullptr,
                       raf::TextEncoding encoding = raf::TextEncoding::kRecognise);
  // The rows read already (ReadForImport); the title says how they were read.
  CoordinateEditWindow(const ShownCard& card, Prompts& prompts, const ImportRead& read,
                       raf::FileNo target, QWidget* parent = nullptr);

  // 1 when OK was pressed and grid row 1 was skipped or stored, else 0.
  int EditResult() const { return edit_result_; }

 public slots:
  void OkClicked();
  void CancelClicked();
  void SwapNeClicked();  // N/E 互换
  // 坐标转换: the grid's rows converted (dialogs/coordinate_transform_dialog.h);
  // nothing is stored before OK.
  void TransformClicked();

 private:
  void Build(QWidget* parent);
  void Show(const ImportRead& read);
  // "坐标编辑 - how - done", each part when there is one.
  void ShowTitle();
  // OK's checks of the grid, each refusal shown on its row: the rows as
  // they will be stored, or none.
  std::optional<std::vector<raf::CheckedRow>> CheckedGrid();
  // The checked rows into the target as one action, finished under its name.
  void StoreRows(CardAction& action, const std::vector<raf::CheckedRow>& checked);

  const ShownCard& card_;  // the main window's card, as it gives it
  raf::RecordArea& area_;  // the card's record area
  Prompts& prompts_;
  raf::FileNo target_;
  int edit_result_ = 0;
  QString how_;   // how the file was read
  QString done_;  // what the last projection or transformation did
  // The controls, with the object names they are found by.
  PointGrid* grid_;             // StringGrid1
  QPushButton* ok_button_;      // ImButton1, "确  定"
  QPushButton* cancel_button_;  // ImButton2, "取  消"
  QPushButton* swap_button_;    // ImButton3, "N/E 互换"
  QPushButton* transform_button_;  // TransformButton, "坐标转换"
  // Beside the grid: its rows plotted, those OK would refuse in red.
  PointPlot* point_plot_;  // PointPlot1
};

}  // namespace rafui
