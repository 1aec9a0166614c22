// FilteredLineEdit: a one-line edit whose typed characters pass through a
// key rule (NameCharacters or CoordinateCharacters): a swallowed key inserts
// nothing, a changed one (a -> A) inserts the changed character. Text that
// is pasted passes unfiltered, as the rules say. The dialogs hook their own
// Enter and Escape handling in front of the rule (key_hook) and learn when
// the focus leaves the edit (on_exit).
#pragma once

#include <QChar>
#include <QLineEdit>
#include <functional>
#include <optional>

namespace rafui {

class FilteredLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  using Rule = std::optional<QChar> (*)(QChar);

  FilteredLineEdit(Rule rule, QWidget* parent);

  // Called first for every key; true when it has handled the key, which then
  // goes no further.
  std::function<bool(QKeyEvent*)> key_hook;
  std::function<void()> on_exit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  Rule rule_;
};

}  // namespace rafui
