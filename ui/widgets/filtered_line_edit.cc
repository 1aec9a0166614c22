#include "ui/widgets/filtered_line_edit.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace rafui {

FilteredLineEdit::FilteredLineEdit(Rule rule, QWidget* parent) : QLineEdit(parent), rule_(rule) {}

void FilteredLineEdit::keyPressEvent(QKeyEvent* event) {
  if (key_hook && key_hook(event)) return;
  const QString text = event->text();
  // Keys without a printable character (arrows, Backspace, clipboard
  // shortcuts) are the edit's own.
  if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() == 127) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const std::optional<QChar> passed = rule_(text[0]);
  event->accept();
  if (!passed) return;
  if (*passed == text[0]) {
    QLineEdit::keyPressEvent(event);
  } else {
    insert(QString(*passed));
  }
}

// Characters composed by an input method are typed characters too.
void FilteredLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (event->commitString().isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QString kept;
  for (QChar c : event->commitString()) {
    if (const std::optional<QChar> passed = rule_(c)) kept += *passed;
  }
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&filtered);
}

void FilteredLineEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (on_exit) on_exit();
}

}  // namespace rafui
