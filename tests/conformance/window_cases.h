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
#include <QTest>

#include "records/job_record.h"
#include "store/cp936.h"
#include "store/record_area.h"
#include "tests/ui/scripted_prompts.h"
#include "tests/ui/window_fixture.h"
#include "ui/grid/point_grid.h"
#include "ui/grid/point_grid_rules.h"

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

// The N cell cases both grids state: the data rows, and the check of one
// row typed into an N cell of an active grid and left by Tab.
inline void NCellRows() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("after");
  QTest::addColumn<bool>("refused");
  QTest::newRow("10000000 refused") << "10000000" << "10000000" << true;
  QTest::newRow("9999999.999 accepted") << "9999999.999" << "9999999.999" << false;
  QTest::newRow("-999999.999 accepted") << "-999999.999" << "-999999.999" << false;
  QTest::newRow("12.50 becomes 12.5") << "12.50" << "12.5" << false;
}
inline void TypeIntoNCellAndLeave(PointGrid& grid, const ScriptedPrompts& prompts, int row) {
  QFETCH(QString, typed);
  QFETCH(QString, after);
  QFETCH(bool, refused);
  grid.MoveCursorTo(row, kNColumn);
  rafui::testing::TypeText(grid, typed);
  rafui::testing::PressKey(grid, Qt::Key_Tab);
  grid.FinishEditing();
  QCOMPARE(grid.Model().Cell(row, kNColumn), after);
  QCOMPARE(rafui::testing::Cursor(grid), QPoint(refused ? kNColumn : kEColumn, row));
  if (!refused) {
    QVERIFY(prompts.shown.empty());
    return;
  }
  QCOMPARE(prompts.Texts("message"), QStringList{QString::fromUtf8(kRangeMessage)});
  QCOMPARE(QString::fromUtf8(kRangeMessage),
           QString::fromUtf8("输入的坐标数据超出最大范围:\r\n(-999999.999m~9999999.999m)\r\n请重新输入!"));
  QCOMPARE(prompts.shown.back().caption, QString::fromUtf8("提示"));
}

inline void SelectLine(QListView* list, int line) {
  list->selectionModel()->setCurrentIndex(list->model()->index(line, 0),
                                          QItemSelectionModel::ClearAndSelect);
}

}  // namespace rafui::cases
