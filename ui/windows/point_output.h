// 输出点坐标: the point output window, PointOutputWindow: the points of one
// job in an editable grid of 3072 rows, saved to a coordinate exchange file
// in one of seven formats.
//
// The grid is a working copy: nothing is written back to the card. A save
// builds the point list from the grid, writes the whole file text through
// the writer the `raf export` command uses, and replaces the file
// atomically. A save that stops (a row MakePointLine refuses, a text code
// page 936 cannot hold, a file that cannot be written) shows a message and
// leaves the old file and the saved-once flag as they were.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "records/point_line.h"
#include "store/record_area.h"

class QPushButton;

namespace rafui {

class Prompts;
class PointGrid;
struct ShownCard;
class PointPlot;

class PointOutputWindow : public QDialog {
  Q_OBJECT

 public:
  PointOutputWindow(const ShownCard& card, Prompts& prompts, raf::FileNo file,
                    QWidget* parent = nullptr);

 public slots:
  void SaveClicked();  // save: asks for a file only before the first save
  void SaveAsClicked();  // save as: always asks
  // 坐标转换: the grid's rows converted (dialogs/coordinate_transform_dialog.h),
  // so that the saves write them so; the card's records stay as they are.
  // What it did is said in the title.
  void TransformClicked();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Tests read what the last save chose through WindowAccess
  // (tests/support/window_access.h).
  friend struct WindowAccess;

  void ReadCardOnFirstShow();
  void Save(bool ask);
  // The save dialog: the file, format and encoding of the saves from now on;
  // false when the user chose none or the card's own file.
  bool ChooseFile();
  // The points of the grid as they will be written, or none (the refusal
  // shown on its row).
  std::optional<std::vector<raf::PointLine>> GridLines();

  const ShownCard& card_;  // the main window's card, as it gives it
  raf::RecordArea& area_;  // the card's record area
  Prompts& prompts_;
  raf::FileNo file_;
  bool shown_ = false;
  bool saved_once_ = false;
  // The file, filter index and encoding of the last save dialog run here.
  QString save_path_;
  int save_index_ = 1;     // 1..8, 8 the DXF with header
  int save_encoding_ = 0;  // index into SaveEncodings(): 0 code page 936, 1 UTF-8
  // The controls, with the object names they are found by.
  PointGrid* grid_;              // StringGrid1
  QPushButton* save_button_;     // ImButton1, "保  存"
  QPushButton* save_as_button_;  // ImButton2, "另 存 为"
  QPushButton* transform_button_;  // TransformButton, "坐标转换"
  // Beside the grid: its points plotted; stations by the kind of the record
  // each row was read from.
  PointPlot* point_plot_;  // PointPlot1
  std::vector<uint8_t> row_kinds_;
};

// The point output window on `file`, modal; destroyed when it closes.
void OutputPoints(QWidget* parent, const ShownCard& card, Prompts& prompts, raf::FileNo file);

}  // namespace rafui
