// The notice, Notice, has no caption (no title bar; its object name is Form7):
// a borderless popup centred over the main window that
// tells the user of a failure in blue text and closes itself 2000 ms after it
// was built, or at once on a click or double click on the panel around the
// text. A click on the text itself and keys do not close it. ShowNotice is
// modal: the caller waits until it has closed.
#pragma once

#include <QDialog>
#include <QFrame>

class QLabel;
class QTimer;

namespace rafui {

// The bevelled panel that fills the notice; a click on it closes the notice.
class NoticePanel : public QFrame {
  Q_OBJECT
 public:
  explicit NoticePanel(QWidget* parent);
 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class Notice : public QDialog {
  Q_OBJECT
 public:
  inline static constexpr int kShowMilliseconds = 2000;

  Notice(const QString& text, QWidget* parent);

 public slots:
  // Nothing but the timer and the panel close the notice.
  void reject() override {}

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The controls, with the object names they are found by.
  NoticePanel* panel_;   // Panel1
  QLabel* text_label_;   // Label1
  QTimer* close_timer_;  // Timer1
};

void ShowNotice(QWidget* parent, const QString& text);

}  // namespace rafui
