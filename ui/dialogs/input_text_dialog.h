// 新建工作文件 / 工作文件改名 / 特征码: the one-line text dialog, TextDialog,
// captioned by its caller, for job names and feature codes: a
// prompt, an edit that follows NameCharacters, and the buttons OK and
// cancel. OK with an empty edit does nothing; Enter presses OK, Escape and
// the title bar's close button cancel.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace rafui {

class FilteredLineEdit;

class TextDialog : public QDialog {
  Q_OBJECT
 public:
  TextDialog(const QString& caption, const QString& prompt, const QString& text, int maximum,
         QWidget* parent);

  // What the edit holds.
  QString Text() const;

 private:
  void OkClicked();

  // The controls, with the object names they are found by.
  QLabel* prompt_label_;         // Label1
  FilteredLineEdit* text_edit_;  // Edit1
  QPushButton* ok_button_;       // ImButton1, "确 定"
  QPushButton* cancel_button_;   // ImButton2, "取  消"
};

// Shows the dialog with `text` (code page 936 bytes) in its edit, at most
// `maximum` characters. 1 for OK, 0 for cancelled or closed. Whatever the
// result, text receives what the edit holds, trimmed of bytes of value 32 or
// less at both ends and cut to `maximum` bytes.
int InputText(QWidget* parent, const QString& caption, const QString& prompt, std::string& text,
              int maximum);

}  // namespace rafui
