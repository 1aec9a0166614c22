#include "ui/widgets/link_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "ui/widgets/ui_font.h"

namespace rafui {
namespace {

constexpr int kLeftPadding = 4;
const QColor kLinkColour(0, 0, 255);
const QColor kDisabledColour(128, 128, 128);

}  // namespace

LinkButton::LinkButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  setFlat(true);
  setAutoDefault(false);
  setCursor(Qt::PointingHandCursor);
  QFont font = UiFont();
  font.setUnderline(true);
  setFont(font);
}

// The whole button answers a click, frame or not.
bool LinkButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void LinkButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  QStyle* style = this->style();
  QRect text_rect = rect().adjusted(kLeftPadding, 0, 0, 0);
  if (option.state & (QStyle::State_On | QStyle::State_Sunken)) {
    text_rect.translate(style->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                        style->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  }
  int flags = Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignVCenter;
  if (!style->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) flags |= Qt::TextHideMnemonic;
  QPalette palette = option.palette;
  palette.setColor(QPalette::ButtonText, isEnabled() ? kLinkColour : kDisabledColour);
  style->drawItemText(&painter, text_rect, flags, palette, isEnabled(), text(),
                      QPalette::ButtonText);
  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.rect = rect().adjusted(kLeftPadding, 0, 0, 0);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

QPushButton* MakeLinkButton(const char* object_name, const QString& caption, QWidget* parent) {
  auto* button = new LinkButton(caption, parent);
  button->setObjectName(QString::fromLatin1(object_name));
  return button;
}

}  // namespace rafui
