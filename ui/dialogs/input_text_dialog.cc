// The one-line text dialog, TextDialog: job names and feature codes.
#include "ui/dialogs/input_text_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/widgets/filtered_line_edit.h"
#include "ui/widgets/key_rules.h"
#include "ui/widgets/push_button.h"
#include "ui/widgets/typed_text.h"
#include "ui/widgets/ui_font.h"

namespace rafui {

TextDialog::TextDialog(const QString& caption, const QString& prompt, const QString& text,
                       int maximum, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(caption);
  setFixedSize(272, 114);
  setFont(UiFont());
  TakeBackgroundOf(this, parent);

  Label1 = new QLabel(prompt, this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->move(25, 16);
  Label1->adjustSize();

  Edit1 = new FilteredLineEdit(&NameCharacters, this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(24, 38, 226, 24);
  Edit1->setMaxLength(maximum);
  Edit1->setText(text);

  ImButton1 = MakePushButton("ImButton1", "确 定", QRect(56, 72, 75, 26), this);
  ImButton2 = MakePushButton("ImButton2", "取  消", QRect(144, 72, 75, 26), this);
  ImButton1->setDefault(true);
  ImButton2->setAutoDefault(false);
  connect(ImButton1, &QPushButton::clicked, this, &TextDialog::OkClicked);
  connect(ImButton2, &QPushButton::clicked, this, &QDialog::reject);
  Edit1->setFocus();
}

QString TextDialog::Text() const { return Edit1->text(); }

void TextDialog::OkClicked() {
  // The test is made on the text as it stands, before trimming: blanks that
  // were pasted count as text.
  if (Edit1->text().isEmpty()) return;
  accept();
}

int InputText(QWidget* parent, const QString& caption, const QString& prompt, std::string& text,
              int maximum) {
  TextDialog dialog(caption, prompt, Shown(text), maximum, parent);
  const int result = dialog.exec() == QDialog::Accepted ? 1 : 0;
  text = TypedBytes(dialog.Text(), static_cast<size_t>(maximum));
  return result;
}

}  // namespace rafui
