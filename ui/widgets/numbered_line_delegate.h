// The drawing of a row of the job list and the code list: the row filled
// with the highlight colour when selected, else the list's colour; the line
// number i + 1 followed by ".  " at 10 pixels from the left and 5 below the
// top, blue (white when selected); then the line's text right after it,
// black (white when selected). The focus rectangle of the focused row is the
// style's.
#pragma once

#include <QStyledItemDelegate>

namespace rafui {

class NumberedLineDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace rafui
