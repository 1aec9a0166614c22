// The point grid's typing rules: the key rules of its columns, the cell-typed
// flag, and the check of a cell the cursor leaves.
#include "ui/grid/point_grid.h"

#include <QLineEdit>
#include <QTest>

#include "tests/support/grid_access.h"
#include "tests/ui/scripted_prompts.h"
#include "tests/ui/window_fixture.h"
#include "ui/grid/point_grid_rules.h"

using namespace rafui;
using rafui::testing::Cursor;
using rafui::testing::PressKey;
using rafui::testing::TypeText;

class PointGridTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void LeaveCellRule_data();
  void LeaveCellRule();
  void KeyRules_data();
  void KeyRules();
  void LeavingChecksTypedCell_data();
  void LeavingChecksTypedCell();
  void RefusedMoveThenUncheckedMove();
  void ArrowKeyChecksLoadedCellClickDoesNot();
  void TabLeavesThroughTheCheck();
  void SwallowedKeyStartsNoEditing();
  void FinishEditingKeepsTextUnchecked();
  void FullGridScrollsToTheEnd();

 private:
  ScriptedPrompts* prompts_ = nullptr;
  PointGrid* grid_ = nullptr;
};

void PointGridTest::init() {
  prompts_ = new ScriptedPrompts;
  grid_ = new PointGrid(PointColumns(true), *prompts_);
  grid_->resize(600, 400);
  grid_->show();
  grid_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(grid_));
  grid_->setFocus();
}

void PointGridTest::cleanup() {
  delete grid_;
  delete prompts_;
}

// --- The pure rule --------------------------------------------------------

void PointGridTest::LeaveCellRule_data() {
  QTest::addColumn<bool>("coordinate");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("may_leave");
  QTest::addColumn<QString>("after");  // the cell's text after leaving
  auto row = [](const char* tag, bool coordinate, const char* text, bool may_leave,
                const char* after) {
    QTest::newRow(tag) << coordinate << QString::fromUtf8(text) << may_leave
                       << QString::fromUtf8(after);
  };
  row("trailing zero", true, "12.50", true, "12.5");
  row("leading zeros", true, "007", true, "7");
  row("three zero decimals", true, "100.000", true, "100");
  row("largest", true, "9999999.999", true, "9999999.999");
  row("smallest", true, "-999999.999", true, "-999999.999");
  row("above largest", true, "10000000", false, "10000000");
  row("below smallest", true, "-1000000", false, "-1000000");
  row("just below smallest", true, "-999999.9991", false, "-999999.9991");
  row("second point ends the number", true, "1.2.3", true, "1.2");
  row("lone minus", true, "-", true, "0");
  row("minus zero", true, "-0", true, "0");
  row("small value no exponent", true, "0.000001", true, "0.000001");
  row("blanks around", true, " 12.5 ", true, "12.5");
  row("empty stays", true, "", true, "");
  row("blank only stays", true, "  ", true, "  ");
  row("name of 8 kept", false, "ABCDEFGH", true, "ABCDEFGH");
  row("name of 10 cut", false, "ABCDEFGHIJ", true, "ABCDEFGH");
  row("long name trimmed then cut", false, "  ABCDEFGHIJ", true, "ABCDEFGH");
  row("short name kept untrimmed", false, " AB ", true, " AB ");
  // Eight bytes of code page 936: four Chinese characters; a fifth would be
  // split, so it goes whole.
  row("chinese cut at 8 bytes", false, "测量控制点", true, "测量控制");
  row("mixed keeps whole chars", false, "A测量控制点", true, "A测量控");
}

void PointGridTest::LeaveCellRule() {
  QFETCH(bool, coordinate);
  QFETCH(QString, text);
  QFETCH(bool, may_leave);
  QFETCH(QString, after);
  const LeaveVerdict verdict =
      LeaveCell(coordinate ? CellKind::kCoordinate : CellKind::kName, text);
  QCOMPARE(verdict.may_leave, may_leave);
  QCOMPARE(verdict.new_text.value_or(text), after);
}

// --- Typing into the grid -----------------------------------------------------

void PointGridTest::KeyRules_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("cell");
  QTest::newRow("name: small letters become capitals") << 0 << "ab-1" << "AB-1";
  QTest::newRow("name: blank and underscore swallowed") << 0 << "a b_c" << "ABC";
  QTest::newRow("name: the eleven signs pass") << 0 << ".-#$%!&@" << ".-#$%!&@";
  QTest::newRow("name: comma and quote swallowed") << 0 << "P,1\"" << "P1";
  QTest::newRow("code follows the name rule") << 4 << "x y+*/" << "XY+*/";
  QTest::newRow("N: digits point minus") << 1 << "-12.5" << "-12.5";
  QTest::newRow("E: letters plus blank swallowed") << 2 << "1a2+ 3e4" << "1234";
  QTest::newRow("Z: comma swallowed") << 3 << "1,5" << "15";
}

void PointGridTest::KeyRules() {
  QFETCH(int, column);
  QFETCH(QString, keys);
  QFETCH(QString, cell);
  grid_->MoveCursorTo(3, column);
  TypeText(*grid_, keys);
  PressKey(*grid_, Qt::Key_Return);  // ends the editing (queued), the cursor stays
  QTRY_COMPARE(grid_->Model().Cell(3, column), cell);
  QVERIFY(!GridAccess::IsEditing(*grid_));
  QCOMPARE(Cursor(*grid_), QPoint(column, 3));
}

void PointGridTest::LeavingChecksTypedCell_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("after");
  QTest::addColumn<bool>("refused");
  QTest::newRow("N 12.50 becomes 12.5") << 1 << "12.50" << "12.5" << false;
  QTest::newRow("E 007 becomes 7") << 2 << "007" << "7" << false;
  QTest::newRow("Z largest accepted") << 3 << "9999999.999" << "9999999.999" << false;
  QTest::newRow("N smallest accepted") << 1 << "-999999.999" << "-999999.999" << false;
  QTest::newRow("N 10000000 refused") << 1 << "10000000" << "10000000" << true;
  QTest::newRow("Z -1000000 refused") << 3 << "-1000000" << "-1000000" << true;
  QTest::newRow("name of 10 cut to 8") << 0 << "abcdefghij" << "ABCDEFGH" << false;
  QTest::newRow("code of 10 cut to 8") << 4 << "abcdefghij" << "ABCDEFGH" << false;
}

void PointGridTest::LeavingChecksTypedCell() {
  QFETCH(int, column);
  QFETCH(QString, keys);
  QFETCH(QString, after);
  QFETCH(bool, refused);
  grid_->MoveCursorTo(5, column);
  TypeText(*grid_, keys);
  PressKey(*grid_, Qt::Key_Down);  // leaves the cell while it is being edited
  if (QLineEdit* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
    QCOMPARE(editor->text(), after);  // a refused cell is still being edited
  }
  grid_->FinishEditing();
  QCOMPARE(grid_->Model().Cell(5, column), after);
  QCOMPARE(Cursor(*grid_), QPoint(column, refused ? 5 : 6));
  const QStringList messages = prompts_->Texts("message");
  if (refused) {
    QCOMPARE(messages, QStringList{QString::fromUtf8(kRangeMessage)});
    QCOMPARE(prompts_->shown.back().caption, QString::fromUtf8("提示"));
  } else {
    QVERIFY(messages.isEmpty());
  }
}

void PointGridTest::RefusedMoveThenUncheckedMove() {
  grid_->MoveCursorTo(0, 1);
  TypeText(*grid_, "10000000");
  PressKey(*grid_, Qt::Key_Down);
  QCOMPARE(Cursor(*grid_), QPoint(1, 0));
  QCOMPARE(prompts_->Texts("message").size(), 1);
  // The flag was cleared by the refused move; the next move passes
  // unchecked, through a mouse click that presses no key.
  grid_->FinishEditing();
  const QRect target = grid_->visualRect(grid_->Model().index(2, 1));
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, target.center());
  QCOMPARE(Cursor(*grid_), QPoint(1, 2));
  QCOMPARE(grid_->Model().Cell(0, 1), QStringLiteral("10000000"));
  QCOMPARE(prompts_->Texts("message").size(), 1);
}

void PointGridTest::ArrowKeyChecksLoadedCellClickDoesNot() {
  grid_->Model().SetRows({{"P1", "100.000", "200.000", "10.000", ""}});
  // Leaving by a mouse click without a key press keeps the text.
  grid_->MoveCursorTo(0, 1);
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {},
                    grid_->visualRect(grid_->Model().index(0, 2)).center());
  QCOMPARE(Cursor(*grid_), QPoint(2, 0));
  QCOMPARE(grid_->Model().Cell(0, 1), QStringLiteral("100.000"));
  // An arrow key sets the flag, so the cell it leaves is rewritten.
  PressKey(*grid_, Qt::Key_Left);
  QCOMPARE(Cursor(*grid_), QPoint(1, 0));
  QCOMPARE(grid_->Model().Cell(0, 2), QStringLiteral("200"));
}

void PointGridTest::TabLeavesThroughTheCheck() {
  grid_->MoveCursorTo(1, 1);
  TypeText(*grid_, "12.50");
  PressKey(*grid_, Qt::Key_Tab);
  QCOMPARE(grid_->Model().Cell(1, 1), QStringLiteral("12.5"));
  QCOMPARE(Cursor(*grid_), QPoint(2, 1));
  // A refused Tab keeps the cursor and opens no editor elsewhere.
  TypeText(*grid_, "10000000");
  PressKey(*grid_, Qt::Key_Tab);
  QCOMPARE(Cursor(*grid_), QPoint(2, 1));
  QVERIFY(!GridAccess::IsEditing(*grid_));
  QCOMPARE(grid_->Model().Cell(1, 2), QStringLiteral("10000000"));
}

void PointGridTest::SwallowedKeyStartsNoEditing() {
  grid_->Model().SetCell(0, 1, QStringLiteral("5.5"));
  grid_->MoveCursorTo(0, 1);
  PressKey(*grid_, Qt::Key_A);  // 'a' is no coordinate character
  QVERIFY(!GridAccess::IsEditing(*grid_));
  QCOMPARE(grid_->Model().Cell(0, 1), QStringLiteral("5.5"));
  QVERIFY(GridAccess::CellTyped(*grid_));
}

void PointGridTest::FinishEditingKeepsTextUnchecked() {
  grid_->MoveCursorTo(0, 1);
  TypeText(*grid_, "12.50");
  grid_->FinishEditing();
  QCOMPARE(grid_->Model().Cell(0, 1), QStringLiteral("12.50"));
  QVERIFY(prompts_->shown.empty());
}

void PointGridTest::FullGridScrollsToTheEnd() {
  std::vector<raf::PointRow> rows(raf::kMaxRows);
  for (int i = 0; i < raf::kMaxRows; ++i) {
    rows[i] = {"P" + std::to_string(i + 1), "1.000", "2.000", "3.000", ""};
  }
  grid_->Model().SetRows(rows);
  QCOMPARE(grid_->Model().rowCount(), raf::kMaxRows);
  grid_->scrollToBottom();
  const QModelIndex last = grid_->Model().index(raf::kMaxRows - 1, 0);
  QVERIFY(grid_->viewport()->rect().intersects(grid_->visualRect(last)));
  QCOMPARE(grid_->Model().Cell(raf::kMaxRows - 1, 0), QStringLiteral("P3072"));
}

QTEST_MAIN(PointGridTest)
#include "point_grid_test.moc"
