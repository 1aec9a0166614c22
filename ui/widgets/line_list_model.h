// LineListModel: the lines of one of the main window's lists, each a row of
// 25 pixels. The lists are views over this model, so a list of 3072 known
// points is one string a line and no item objects.
#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace rafui {

class LineListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  inline static constexpr int kRowHeight = 25;

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void SetLines(QStringList lines);
  void Append(const QString& line);
  void Replace(int row, const QString& line);
  void Remove(int row);
  void Clear() { SetLines({}); }

 private:
  QStringList lines_;
};

}  // namespace rafui
