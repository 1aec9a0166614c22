// 工作文件 / 已知点: the coordinate dialog, CoordinateDialog, captioned with
// the file the point goes to, for one typed point: N, E and Z, each
// shown back in FixedText form when Enter is pressed in it or the focus
// leaves it, and the point name. Enter moves from N to E to Z to the name;
// Enter in the name is OK. Escape in a coordinate edit cancels; Escape in the
// name does nothing. OK with an empty field puts the focus into it and keeps
// the dialog open. There is neither a default nor a cancel button.
//
// A typed number the card cannot hold as it reads (more than seven
// characters before the point, a fourth decimal that is not 0) is never cut
// to what fits: Enter and OK show the grid's range message and keep the
// cursor in that edit with the text as typed; leaving it keeps the text too.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "records/point.h"
#include "store/fixed_value.h"

class QKeyEvent;
class QLabel;
class QPushButton;

namespace rafui {

class FilteredLineEdit;
class Prompts;

class CoordinateDialog : public QDialog {
  Q_OBJECT
 public:
  CoordinateDialog(const QString& caption, Prompts& prompts, QWidget* parent);

  // N, E and Z shown in FixedText form, and the offered point name.
  void Preset(const raf::FixedValue& n, const raf::FixedValue& e, const raf::FixedValue& z);
  void OfferName(const QString& name);
  // The values kept by OK, in the order N, E, Z, and the name as it stands.
  const std::array<raf::FixedValue, 3>& Values() const { return values_; }
  QString Name() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OkClicked();
  bool CoordinateKeyPress(FilteredLineEdit* edit, QKeyEvent* event);
  bool NameKeyPress(QKeyEvent* event);
  void CoordinateLeft(FilteredLineEdit* edit);
  // Parses the edit with ParseFixed and shows the value back; false (the
  // range message shown, the cursor kept there, the text as typed) when the
  // text would not read back as the value kept.
  bool ShowParsed(FilteredLineEdit* edit, raf::FixedValue* value = nullptr);

  // The controls, with the object names they are found by.
  FilteredLineEdit* n_edit_;     // Edit1
  FilteredLineEdit* e_edit_;     // Edit2
  FilteredLineEdit* z_edit_;     // Edit3
  FilteredLineEdit* name_edit_;  // Edit4
  QPushButton* ok_button_;       // ImButton1, "确  定"
  QPushButton* cancel_button_;   // ImButton2, "取  消"
  std::array<raf::FixedValue, 3> values_;
  Prompts& prompts_;
};

// Shows the dialog. With preset, the point's N, E and Z start in FixedText
// form, else empty; its name (code page 936 bytes, at most 8) is the
// offered point name. 1 for OK: the point is what was typed, its values
// as the edits parsed them (they go to the record as they are), its name
// trimmed of bytes of value 32 or less at both ends and cut to 8 bytes;
// its code is left as it was. 0 for cancelled or closed: nothing is changed.
// The range message goes through prompts.
int InputCoordinate(QWidget* parent, Prompts& prompts, const QString& caption, bool preset,
                    raf::Point& point);

}  // namespace rafui
