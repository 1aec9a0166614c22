// The notice, Notice: a borderless, self-closing popup for failures.
#include "ui/dialogs/notice.h"

#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTimer>

#include "ui/widgets/ui_font.h"

namespace rafui {
namespace {

constexpr int kBevel = 3;
constexpr int kTextAt = 30;
constexpr int kMargin = 60;

// The text eats its own clicks, so that only the panel around it closes the
// notice.
class NoticeText : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
};

}  // namespace

NoticePanel::NoticePanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(kBevel);
}

void NoticePanel::mousePressEvent(QMouseEvent* event) {
  event->accept();
  emit clicked();
}

void NoticePanel::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  emit clicked();
}

Notice::Notice(const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Form7"));
  TakeBackgroundOf(this, parent);

  panel_ = new NoticePanel(this);
  panel_->setObjectName(QStringLiteral("Panel1"));
  text_label_ = new NoticeText(text, panel_);
  text_label_->setObjectName(QStringLiteral("Label1"));
  text_label_->setFont(UiFont());
  QPalette blue = text_label_->palette();
  blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
  text_label_->setPalette(blue);
  text_label_->move(kTextAt, kTextAt);
  text_label_->adjustSize();

  const QSize size = text_label_->size() + QSize(kMargin, kMargin);
  setFixedSize(size);
  panel_->setGeometry(QRect(QPoint(0, 0), size));

  close_timer_ = new QTimer(this);
  close_timer_->setObjectName(QStringLiteral("Timer1"));
  close_timer_->setSingleShot(true);
  close_timer_->setTimerType(Qt::PreciseTimer);  // a coarse timer may fire 5% early
  connect(close_timer_, &QTimer::timeout, this, &QDialog::accept);
  connect(panel_, &NoticePanel::clicked, this, &QDialog::accept);
  close_timer_->start(kShowMilliseconds);
}

void Notice::showEvent(QShowEvent* event) {
  if (const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr) {
    move(over->frameGeometry().center() - rect().center());
  }
  QDialog::showEvent(event);
}

void ShowNotice(QWidget* parent, const QString& text) {
  Notice notice(text, parent);
  notice.exec();
}

}  // namespace rafui
