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

  Panel1 = new NoticePanel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Label1 = new NoticeText(text, Panel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(UiFont());
  QPalette blue = Label1->palette();
  blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
  Label1->setPalette(blue);
  Label1->move(kTextAt, kTextAt);
  Label1->adjustSize();

  const QSize size = Label1->size() + QSize(kMargin, kMargin);
  setFixedSize(size);
  Panel1->setGeometry(QRect(QPoint(0, 0), size));

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setSingleShot(true);
  Timer1->setTimerType(Qt::PreciseTimer);  // a coarse timer may fire 5% early
  connect(Timer1, &QTimer::timeout, this, &QDialog::accept);
  connect(Panel1, &NoticePanel::clicked, this, &QDialog::accept);
  Timer1->start(kShowMilliseconds);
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
