#include "ui/widgets/numbered_line_delegate.h"

#include <QApplication>
#include <QPainter>

namespace rafui {
namespace {

constexpr int kLeft = 10;
constexpr int kTop = 5;
const QColor kNumberColour(0, 0, 255);

// The number's text for row i: "1.  " for row 0.
QString NumberText(int row) { return QString::number(row + 1) + QStringLiteral(".  "); }

}  // namespace

void NumberedLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  painter->save();
  painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
  painter->setFont(option.font);
  const QFontMetrics metrics(option.font);
  const QString number = NumberText(index.row());
  const QPoint at = option.rect.topLeft() + QPoint(kLeft, kTop + metrics.ascent());
  painter->setPen(selected ? QColor(Qt::white) : kNumberColour);
  painter->drawText(at, number);
  painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
  painter->drawText(at + QPoint(metrics.horizontalAdvance(number), 0),
                    index.data(Qt::DisplayRole).toString());
  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.backgroundColor = selected ? option.palette.highlight().color()
                                     : option.palette.base().color();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
  }
  painter->restore();
}

}  // namespace rafui
