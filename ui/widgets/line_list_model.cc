#include "ui/widgets/line_list_model.h"

#include <QSize>

namespace rafui {

int LineListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= lines_.size()) return {};
  if (role == Qt::DisplayRole) return lines_[index.row()];
  if (role == Qt::SizeHintRole) return QSize(0, kRowHeight);
  return {};
}

void LineListModel::SetLines(QStringList lines) {
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

void LineListModel::Append(const QString& line) {
  const int row = static_cast<int>(lines_.size());
  beginInsertRows(QModelIndex(), row, row);
  lines_.append(line);
  endInsertRows();
}

void LineListModel::Replace(int row, const QString& line) {
  if (row < 0 || row >= lines_.size()) return;
  lines_[row] = line;
  emit dataChanged(index(row), index(row));
}

void LineListModel::Remove(int row) {
  if (row < 0 || row >= lines_.size()) return;
  beginRemoveRows(QModelIndex(), row, row);
  lines_.removeAt(row);
  endRemoveRows();
}

}  // namespace rafui
