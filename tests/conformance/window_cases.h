// What the window cases share beside the fixtures of tests/ui: a file of a
// few lines in a folder of the test's own, the grid's rows as the user reads
// them, the records of a file as the job viewer shows them, and a line of a
// list selected as a click selects it.
#pragma once

#include <QFile>
#include <QListView>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/cp936.h"
#include "records/job_record.h"
#include "store/record_area.h"
#include "ui/grid/point_grid.h"

namespace rafui::cases {

// Writes bytes to name in dir; the path.
inline QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  return path;
}

// The grid's rows as "name|N|E|Z[|code]", down to the last row with text.
inline QStringList ShownRows(const PointGrid& grid) {
  const PointGridModel& model = grid.Model();
  QStringList rows;
  qsizetype filled = 0;
  for (int r = 0; r < model.rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c) cells << model.Cell(r, c);
    const QString row = cells.join(QLatin1Char('|'));
    rows << row;
    if (row.size() > model.columnCount() - 1) filled = rows.size();
  }
  return rows.mid(0, filled);
}

// The viewer line of every record of file, decoded from code page 936.
inline QStringList RecordLines(raf::RecordArea& area, raf::FileNo file) {
  QStringList lines;
  for (uint16_t n = 0; n < area.RecordCount(file); ++n) {
    raf::JobRecord record{};
    if (area.ReadRecord(file, n, record) != raf::kDone) {
      lines << QStringLiteral("?");
      continue;
    }
    lines << QString::fromStdString(raf::ShowCp936(raf::RecordLine(record)));
  }
  return lines;
}

inline void SelectLine(QListView* list, int line) {
  list->selectionModel()->setCurrentIndex(list->model()->index(line, 0),
                                          QItemSelectionModel::ClearAndSelect);
}

}  // namespace rafui::cases
