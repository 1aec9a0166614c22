// The coordinate import: the open dialog and its remembered format, one file
// of each readable format into the coordinate edit window, the two read
// failures, OK storing complete rows (the same records as `raf import`), the
// range refusal and the refused rows shown red in the grid, and a target
// that fills up.
#include "ui/windows/coordinate_edit.h"

#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <sstream>

#include "cli/raf_command.h"
#include "geodesy/projection.h"
#include "interchange/coordinate_file.h"
#include "store/cp936.h"
#include "tests/support/forget_dialog_folders.h"
#include "tests/support/grid_access.h"
#include "tests/support/memory_area.h"
#include "tests/ui/scripted_prompts.h"
#include "tests/ui/window_fixture.h"
#include "ui/actions/card_notices.h"
#include "ui/actions/import_reasons.h"
#include "ui/dialogs/dialog_folders.h"
#include "ui/dialogs/file_filter.h"
#include "ui/grid/point_grid.h"
#include "ui/windows/secondary_windows.h"

using namespace rafui;
using raf::testing::Control;
using rafui::testing::CardFixture;
using rafui::testing::Cursor;
using rafui::testing::FileBytes;
using rafui::testing::GridOf;
using rafui::testing::ShownRows;
using rafui::testing::PressKey;
using rafui::testing::TypeText;

namespace {

// RAF_UI_TEST_DATA has to be defined as a string literal by the build, because it is joined with
// the "/" at compile time. The names of the test files are plain ASCII.
QString Data(const char* name) {
  return QStringLiteral(RAF_UI_TEST_DATA "/") + QString::fromLatin1(name);
}

// The viewer lines of the records of a file, decoded.
// Job J on the card with count records already.
raf::FileNo JobOf(rafui::testing::MemoryCard& memory, int count) {
  raf::FileNo job = 0;
  memory.Act([&](raf::RecordArea& area) {
    job = area.CreateJob("J").value();
    for (int i = 0; i < count; ++i) MustSucceed(area.AppendRecord(job, raf::PointRecord("X", {}, {}, {})));
  });
  return job;
}

// The viewer lines of the records of a file, decoded.
QStringList StoredLines(raf::RecordArea& area, raf::FileNo file) {
  QStringList lines;
  for (const auto& record : area.ListRecords(file)) {
    // A record that cannot be read gives "?" and is not skipped, so a damaged record shows up as a
    // difference in a comparison and the later lines keep their positions.
    lines << (record ? QString::fromStdString(raf::ShowCp936(raf::RecordLine(*record)))
                     : QStringLiteral("?"));
  }
  return lines;
}

// Runs the command line's import inside the test process and returns its exit code, 0 for success.
// The job argument selects the target in the command's own notation: the tests pass "#1" for the
// job made by init() and "--known" for the known point file.
int CliImport(const std::string& image, const char* job, int format, const QString& file) {
  std::ostringstream out, err;
  std::vector<std::string> args = {"import", image, job, std::to_string(format),
                                   file.toStdString()};
  return rafcli::RunRaf(args, out, err);
}

const QString kChinese = QString::fromUtf8("测站");

// The ground of a row as painted, at the right of its Z cell.
QColor Ground(PointGrid& grid, int row) {
  // The colour comes from the painted viewport and not from the model's role, so it also proves
  // that the view honours the role. Cell coordinates are used directly as image pixels, which
  // holds at a device pixel ratio of 1. The four pixels keep the sample off the cell's right edge.
  const QRect cell = grid.visualRect(grid.Model().index(row, kZColumn));
  return grid.viewport()->grab().toImage().pixelColor(cell.right() - 4, cell.center().y());
}

// Hovers the cell as the mouse would: its tooltip comes up.
void Hover(PointGrid& grid, int row, int column) {
  // The event goes straight to the viewport, so neither the real pointer's place nor the tooltip
  // delay matters. The cell must be scrolled into view, as its visual rectangle gives the
  // position.
  const QPoint over = grid.visualRect(grid.Model().index(row, column)).center();
  QHelpEvent help(QEvent::ToolTip, over, grid.viewport()->mapToGlobal(over));
  QApplication::sendEvent(grid.viewport(), &help);
}

}  // namespace

class CoordinateEditTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init() before and cleanup() after each test function, and again for each row of
  // a data table, so no records or prompts carry over from one case to the next.
  void init();
  void cleanup();

  void EachReadableFormat_data();
  void EachReadableFormat();
  void OpenDialogCancelled();
  void ImportThroughTheDialogRemembersTheFormat();
  void CancelStoresNothing();
  void Scs2002WithoutItsLayout();
  void ImportError_data();
  void ImportError();
  void FileOfMoreThan3072Lines();
  void OutOfRangeRefusedAtOk();
  void RefusedRowsAreRedInTheGridWithTheReason();
  void RefusedNamesAreRedUntilCorrected();
  void ExplicitFormatStoresWhatRafImportStores_data();
  void ExplicitFormatStoresWhatRafImportStores();
  void NumberlessCoordinateIsRedUntilClearedOrFixed_data();
  void NumberlessCoordinateIsRedUntilClearedOrFixed();
  void NESwapTwiceGivesTheGridBack();
  void TypedRowsStored();
  void OkOnEmptyGridStoresNothing();
  void TargetWith3071Records();
  void TargetAlreadyFull();
  void IntoTheKnownPointFile();
  void FailedTransferWhileStoring();
  void PointsOfOneNameAreSaidAndStored();
  void LatitudeLongitudeRefusedWithTheLine();

 private:
  std::unique_ptr<CoordinateEditWindow> Window(const QString& path, int format,
                                               const ShownCard& card, raf::FileNo target);
  void ClickOk(CoordinateEditWindow& window) { Control<QPushButton>(window, "ImButton1")->click(); }
  QString WriteFile(const char* name, const QByteArray& bytes) {
    const QString path = dir_->filePath(QString::fromLatin1(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<CardFixture> card_;
  std::unique_ptr<ScriptedPrompts> prompts_;
  // Number of the empty job "JOB1" that init() creates on the fixture's card; the target of the
  // imports that do not bring their own area.
  raf::FileNo job_ = 0;
};

void CoordinateEditTest::init() {
  // Remembered dialog folders live outside the fixture's objects. OpenDialogCancelled expects the
  // dialog to start in the documents folder, so whatever was remembered before has to be dropped
  // first.
  rafui::ForgetDialogFolders();
  dir_ = std::make_unique<QTemporaryDir>();
  card_ = std::make_unique<CardFixture>();
  prompts_ = std::make_unique<ScriptedPrompts>();
  job_ = card_->NewJob("JOB1");
}

void CoordinateEditTest::cleanup() {
  prompts_.reset();
  card_.reset();
  dir_.reset();
}

std::unique_ptr<CoordinateEditWindow> CoordinateEditTest::Window(const QString& path, int format,
                                                   const ShownCard& card, raf::FileNo target) {
  auto window = std::make_unique<CoordinateEditWindow>(card, *prompts_, path,
                                                       raf::ExchangeFormat(format), target);
  window->show();
  return window;
}

void CoordinateEditTest::EachReadableFormat_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("format");
  QTest::addColumn<QStringList>("grid");
  QTest::addColumn<QStringList>("stored");
  const QString chinese_pt = "PT:   " + kChinese + ",-12.500,7.000,0.000";
  QTest::newRow("bdt") << Data("import_points.bdt") << 1
                       << QStringList{"P1|100.000|200.000|10.000", kChinese + "|-12.5|7|", "|||",
                                      "P3|1.25|2.5|3"}
                       << QStringList{"PT:   P1,100.000,200.000,10.000", chinese_pt,
                                      "PT:   P3,1.250,2.500,3.000"};
  QTest::newRow("pts") << Data("import_points.pts") << 2
                       << QStringList{"P1|100.5|200.25|3", kChinese + "|-12.5|7|0", "P3|1.25|2.5|3"}
                       << QStringList{"PT:   P1,100.500,200.250,3.000", chinese_pt,
                                      "PT:   P3,1.250,2.500,3.000"};
  QTest::newRow("scs2002")
      << Data("import_points_scs2002.dat") << 3
      << QStringList{"P1|100.500|200.250|3.000", kChinese + "|-12.500|7.000|0.000",
                     "P3|1.250|2.500|3.000"}
      << QStringList{"PT:   P1,100.500,200.250,3.000", chinese_pt, "PT:   P3,1.250,2.500,3.000"};
  QTest::newRow("sv300") << Data("import_points_sv300.dat") << 4
                         << QStringList{"P1|100.5|200.25|3", kChinese + "|-12.5|7|0",
                                        "P3|1.25|2.5|3"}
                         << QStringList{"PT:   P1,100.500,200.250,3.000", chinese_pt,
                                        "PT:   P3,1.250,2.500,3.000"};
  QTest::newRow("cass: empty line gives an unstored row")
      << Data("import_points_cass.dat") << 5
      << QStringList{"P1|100.5|200.25|3", kChinese + "|-12.5|7|0", "|0|0|0", "P3|1.25|2.5|3"}
      << QStringList{"PT:   P1,100.500,200.250,3.000", chinese_pt, "PT:   P3,1.250,2.500,3.000"};
  // A head line read by the CSV entry: NumberlessCoordinateIsRedUntilClearedOrFixed.
}

void CoordinateEditTest::EachReadableFormat() {
  QFETCH(QString, file);
  QFETCH(int, format);
  QFETCH(QStringList, grid);
  QFETCH(QStringList, stored);
  // The CLI imports the same file into a copy of the same card.
  const QString copy = dir_->filePath("cli.RAF");
  QVERIFY(QFile::copy(QString::fromStdString(card_->image.path()), copy));

  auto window = Window(file, format, card_->card, job_);
  // Each file carries a feature code, which the card's point records cannot hold.
  QCOMPARE(window->windowTitle(), QString::fromUtf8("坐标编辑 - ") + QString::fromUtf8(kCodesNotStored));
  QCOMPARE(GridOf(*window).Model().columnCount(), 4);
  QCOMPARE(ShownRows(GridOf(*window)), grid);
  QVERIFY(prompts_->shown.empty());
  ClickOk(*window);
  QCOMPARE(window->EditResult(), 1);
  QVERIFY(!window->isVisible());
  QCOMPARE(StoredLines(card_->area, job_), stored);

  QCOMPARE(CliImport(copy.toStdString(), "#1", format, file), 0);
  QCOMPARE(FileBytes(QString::fromStdString(card_->image.path())), FileBytes(copy));
}

void CoordinateEditTest::OpenDialogCancelled() {
  int format = 3;
  QCOMPARE(ImportCoordinates(nullptr, card_->card, *prompts_, job_, format), 0);
  QCOMPARE(format, 3);
  QCOMPARE(prompts_->dialogs.size(), size_t{1});
  const FileDialogSpec& spec = prompts_->dialogs[0];
  QCOMPARE(spec.filter, QString::fromUtf8(kImportDialogFilter));
  QCOMPARE(spec.default_suffix, QStringLiteral("BDT"));
  QCOMPARE(spec.directory, rafui::DocumentsFolder());
  QVERIFY(spec.directory != QCoreApplication::applicationDirPath());
  QVERIFY(spec.title.isEmpty());
}

void CoordinateEditTest::ImportThroughTheDialogRemembersTheFormat() {
  int format = 1;
  prompts_->files = {{Data("import_points_cass.dat"), 5}};
  QStringList shown;
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<CoordinateEditWindow*>(QApplication::activeModalWidget());
    QVERIFY(window);
    shown = ShownRows(GridOf(*window));
    Control<QPushButton>(window, "ImButton1")->click();
  });
  QCOMPARE(ImportCoordinates(nullptr, card_->card, *prompts_, job_, format), 1);
  QCOMPARE(format, 5);
  QCOMPARE(shown.size(), 4);
  QCOMPARE(card_->area.RecordCount(job_), 3);
}

void CoordinateEditTest::CancelStoresNothing() {
  int format = 1;
  prompts_->files = {{Data("import_points.bdt"), 1}};
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<CoordinateEditWindow*>(QApplication::activeModalWidget());
    QVERIFY(window);
    Control<QPushButton>(window, "ImButton2")->click();
  });
  QCOMPARE(ImportCoordinates(nullptr, card_->card, *prompts_, job_, format), 0);
  QCOMPARE(card_->area.RecordCount(job_), 0);
}

void CoordinateEditTest::Scs2002WithoutItsLayout() {
  auto window = Window(Data("scs2002_without_closing_e.dat"), 3, card_->card, job_);
  QCOMPARE(prompts_->shown.size(), size_t{1});
  QCOMPARE(prompts_->shown[0].kind, QStringLiteral("message"));
  QCOMPARE(prompts_->shown[0].caption, QString::fromUtf8("警告"));
  QCOMPARE(prompts_->shown[0].text, QString::fromUtf8("数据格式不符，无法导入！"));
  QVERIFY(ShownRows(GridOf(*window)).isEmpty());
  // The empty grid still takes typed rows.
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  GridOf(*window).setFocus();
  GridOf(*window).MoveCursorTo(0, kNameColumn);
  TypeText(GridOf(*window), "q1");
  PressKey(GridOf(*window), Qt::Key_Tab);
  TypeText(GridOf(*window), "1");
  PressKey(GridOf(*window), Qt::Key_Tab);
  TypeText(GridOf(*window), "2");  // still being edited when OK is pressed
  ClickOk(*window);
  QCOMPARE(StoredLines(card_->area, job_), QStringList{"PT:   Q1,1.000,2.000,0.000"});
}

void CoordinateEditTest::ImportError_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("format");
  QTest::addColumn<QString>("why");  // the failure in the window's words
  QTest::newRow("sv300 empty line") << Data("sv300_empty_line_inside.dat") << 4
                                    << QString::fromUtf8("第2行没有逗号(SV300坐标文件的每一行都有逗号)");
  QTest::newRow("csv value too long") << QStringLiteral("csv too long") << 6
                                      << QString::fromUtf8("第2行有一个值超出其字段的宽度(点名或特征码超过9个字符，坐标超过12个字符)");
  QTest::newRow("file missing") << Data("no_such_file.bdt") << 1
                                << QString::fromUtf8("无法打开该文件");
}

void CoordinateEditTest::ImportError() {
  QFETCH(QString, file);
  QFETCH(int, format);
  QFETCH(QString, why);
  if (file == QLatin1String("csv too long")) file = WriteFile("long.csv", "P1,1,2,3\r\nP2,1234567890123,2,3\r\n");
  auto window = Window(file, format, card_->card, job_);
  const QStringList messages = prompts_->Texts("message");
  QCOMPARE(messages.size(), 2);
  QCOMPARE(messages[0], QString::fromUtf8("导入错误！"));
  QCOMPARE(prompts_->shown[0].caption, QString::fromUtf8("警告"));
  QCOMPARE(messages[1], why);
  QVERIFY(ShownRows(GridOf(*window)).isEmpty());
  ClickOk(*window);
  QCOMPARE(window->EditResult(), 1);
  QCOMPARE(card_->area.RecordCount(job_), 0);
}

void CoordinateEditTest::FileOfMoreThan3072Lines() {
  QByteArray text;
  for (int i = 1; i <= 3073; ++i) {
    const QByteArray name = "P" + QByteArray::number(i);
    text += name.leftJustified(18, ' ') + QByteArray("1.000").leftJustified(12, ' ') +
            QByteArray::number(i) + ".000\r\n";
  }
  const QString path = dir_->filePath("long.bdt");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
  file.close();
  auto window = Window(path, 1, card_->card, job_);
  const QStringList rows = ShownRows(GridOf(*window));
  QCOMPARE(rows.size(), 3072);
  QCOMPARE(rows.first(), QStringLiteral("P1|1.000|1.000|"));
  QCOMPARE(rows.last(), QStringLiteral("P3072|1.000|3072.000|"));
}

void CoordinateEditTest::OutOfRangeRefusedAtOk() {
  auto window = Window(Data("bdt_coordinate_out_of_range.bdt"), 1, card_->card, job_);
  // Read from the file, the value is shown as it stands.
  QCOMPARE(ShownRows(GridOf(*window)), (QStringList{"OK1|1|2|3", "FAR|1|12345678.9|3"}));
  ClickOk(*window);
  QCOMPARE(prompts_->Texts("message"),
           QStringList{rafui::ImportReasons::RangeCheckMessage({1, "12345678.9"})});
  QVERIFY(prompts_->Texts("message")[0].startsWith(QString::fromUtf8("第2行")));
  QCOMPARE(Cursor(GridOf(*window)), QPoint(kEColumn, 1));
  QCOMPARE(card_->area.RecordCount(job_), 0);  // nothing, not even the first row
  QVERIFY(window->isVisible());
  QCOMPARE(window->EditResult(), 0);
}

void CoordinateEditTest::RefusedRowsAreRedInTheGridWithTheReason() {
  const QString path = dir_->filePath("refused.csv");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("P1,1000,2000,0\r\nP2,99999999,2000,0\r\nP3,1010,+1234567.5,0\r\n"
             ",99999999,1,1\r\nP5,1005,2005,0\r\n");
  file.close();
  auto window = Window(path, 6, card_->card, job_);
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  PointGrid& grid = GridOf(*window);
  PointGridModel& model = grid.Model();
  // A name code page 936 cannot hold, as pasted text could bring.
  model.SetCell(4, kNameColumn, QString::fromUtf8("P\xF0\x9F\x98\x80"));
  const QString cp936 = QString::fromUtf8("含有代码页936无法表示的字符，无法导入");
  const QString out_of_range =
      QString::fromUtf8("N坐标超出最大范围(-999999.999m~9999999.999m)，无法导入");
  const QString misread =
      QString::fromUtf8("E坐标无法按原值存储(整数部分至多7位, 不带指数)，无法导入");
  // Row 3 has no name: never stored, so never refused.
  const QStringList reasons = {QString(), out_of_range, misread, QString(), cp936, QString()};
  for (int r = 0; r < reasons.size(); ++r) {
    for (int c = 0; c < model.columnCount(); ++c) {
      const QModelIndex at = model.index(r, c);
      QCOMPARE(model.data(at, Qt::ToolTipRole).toString(), reasons[r]);
      QCOMPARE(model.data(at, Qt::BackgroundRole).isValid(), !reasons[r].isEmpty());
    }
  }
  // The grid as painted: a refused row's cells on the red ground, the others not.
  const auto ground = [&](int row) { return Ground(grid, row); };
  const QColor red = model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>();
  QTRY_COMPARE(ground(1), red);
  QCOMPARE(ground(2), red);
  QVERIFY(ground(3) != red);
  QVERIFY(ground(5) != red);
  // Hovering a refused row shows its reason.
  Hover(grid, 2, kNameColumn);
  QTRY_COMPARE(QToolTip::text(), misread);
  QToolTip::hideText();
  // Corrected in the grid, the row is plain again; OK then refuses what is still red.
  model.setData(model.index(1, kNColumn), QStringLiteral("999.5"), Qt::EditRole);
  model.SetCell(4, kNameColumn, QStringLiteral("P5"));
  QTRY_VERIFY(ground(1) != red);
  QVERIFY(!model.RowRefusal(4));
  ClickOk(*window);
  QCOMPARE(prompts_->Texts("message"),
           QStringList{rafui::ImportReasons::RangeCheckMessage({2, "+1234567.5"})});
  QCOMPARE(Cursor(grid), QPoint(kEColumn, 2));
  QCOMPARE(card_->area.RecordCount(job_), 0);
}

void CoordinateEditTest::NumberlessCoordinateIsRedUntilClearedOrFixed_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("format");
  QTest::addColumn<QStringList>("grid_rows");
  QTest::addColumn<int>("red_row");     // -1: none
  QTest::addColumn<int>("red_column");
  QTest::addColumn<QString>("fix");     // typed into the red cell; empty: the row cleared
  QTest::addColumn<QStringList>("stored");
  QTest::newRow("csv: a head line, cleared")
      << QByteArray("name,N,E,Z\r\nP1,100.5,200.25,3\r\n") << 6
      << QStringList{"name|N|E|Z", "P1|100.5|200.25|3"} << 0 << int(kNColumn) << QString()
      << QStringList{"PT:   P1,100.500,200.250,3.000"};
  QTest::newRow("csv: an E that is a word, fixed")
      << QByteArray("P1,1,2,3\r\nP2,4,east,6\r\n") << 6
      << QStringList{"P1|1|2|3", "P2|4|east|6"} << 1 << int(kEColumn) << QStringLiteral("5")
      << QStringList{"PT:   P1,1.000,2.000,3.000", "PT:   P2,4.000,5.000,6.000"};
  // BDT keeps the line's columns as they stand.
  QTest::newRow("bdt: a head line, cleared")
      << (QByteArray("NAME").leftJustified(18, ' ') + QByteArray("N").leftJustified(12, ' ') +
          QByteArray("E").leftJustified(12, ' ') + "Z\r\n" +
          QByteArray("P1").leftJustified(18, ' ') + QByteArray("1.000").leftJustified(12, ' ') +
          QByteArray("2.000").leftJustified(12, ' ') + "3.000\r\n")
      << 1 << QStringList{"NAME|N|E|Z", "P1|1.000|2.000|3.000"} << 0 << int(kNColumn) << QString()
      << QStringList{"PT:   P1,1.000,2.000,3.000"};
  // Not red: a row without a name is never stored; a number with a word
  // after it is still a number, read as the store reads it.
  QTest::newRow("csv: no name, or a number first")
      << QByteArray(",N,E,Z\r\nP1,1m,2,3\r\n") << 6 << QStringList{"|N|E|Z", "P1|1m|2|3"} << -1
      << 0 << QString() << QStringList{"PT:   P1,1.000,2.000,3.000"};
}

void CoordinateEditTest::NumberlessCoordinateIsRedUntilClearedOrFixed() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, format);
  QFETCH(QStringList, grid_rows);
  QFETCH(int, red_row);
  QFETCH(int, red_column);
  QFETCH(QString, fix);
  QFETCH(QStringList, stored);
  auto window = Window(WriteFile("numberless.txt", bytes), format, card_->card, job_);
  PointGrid& grid = GridOf(*window);
  PointGridModel& model = grid.Model();
  // Every line is a row, as the format's reader gives it: nothing left out.
  QCOMPARE(ShownRows(grid), grid_rows);
  QVERIFY(prompts_->shown.empty());
  for (int r = 0; r < grid_rows.size(); ++r) {
    QCOMPARE(model.data(model.index(r, kZColumn), Qt::BackgroundRole).isValid(), r == red_row);
  }
  if (red_row >= 0) {
    const QString reason = QString::fromUtf8(red_column == kNColumn ? "N坐标不是数字" : "E坐标不是数字");
    QVERIFY(model.data(model.index(red_row, kNameColumn), Qt::ToolTipRole).toString().startsWith(reason));
    // OK stores nothing while the row is red, and puts the cursor on it.
    ClickOk(*window);
    QCOMPARE(prompts_->Texts("message").size(), qsizetype{1});
    QVERIFY2(prompts_->Texts("message")[0].startsWith(
                 QString::fromUtf8("第%1行的%2坐标 %3 不是数字")
                     .arg(red_row + 1)
                     .arg(red_column == kNColumn ? "N" : "E")
                     .arg(model.Cell(red_row, red_column))),
             qPrintable(prompts_->Texts("message")[0]));
    QCOMPARE(Cursor(grid), QPoint(red_column, red_row));
    QVERIFY(window->isVisible());
    QCOMPARE(window->EditResult(), 0);
    QCOMPARE(card_->area.RecordCount(job_), 0);
    if (fix.isEmpty()) {
      for (int c = 0; c < model.columnCount(); ++c) model.setData(model.index(red_row, c), QString(), Qt::EditRole);
    } else {
      model.setData(model.index(red_row, red_column), fix, Qt::EditRole);
    }
    QVERIFY(!model.RowRefusal(red_row));
  }
  ClickOk(*window);
  QCOMPARE(window->EditResult(), 1);
  QCOMPARE(StoredLines(card_->area, job_), stored);
}

void CoordinateEditTest::RefusedNamesAreRedUntilCorrected() {
  // Recognised (所有坐标文件): a name of 9, one of 9 bytes of code page 936
  // (点点点点1) and one with a character the name rule refuses are read
  // into the grid uncut, red. In a format given by name the same names are
  // taken as the reader gives them: ExplicitFormatStoresWhatRafImportStores.
  const QString path = WriteFile("names.txt", "name,n,e,z,code\r\nP1,1,2,3\r\nABCDEFGHI,4,5,6,C\r\n"
                                              "\xB5\xE3\xB5\xE3\xB5\xE3\xB5\xE3" "1,7,8,9\r\n"
                                              "P_4,10,11,12\r\n");
  const ImportRead read =
      ReadForImport(nullptr, *prompts_, path, std::nullopt, raf::TextEncoding::kRecognise);
  QVERIFY(read.ok);
  QVERIFY(read.check == raf::RowCheck::kNameRule);
  auto window = std::make_unique<CoordinateEditWindow>(card_->card, *prompts_, read, job_);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  QVERIFY2(prompts_->shown.empty(), qPrintable(prompts_->Texts("message").join("/")));  // nothing left out
  // The red row's code counts: the row is stored once corrected, its code not.
  QVERIFY(window->windowTitle().endsWith(QString::fromUtf8(kCodesNotStored)));
  PointGrid& grid = GridOf(*window);
  PointGridModel& model = grid.Model();
  const QString nine = QString::fromUtf8("点点点点1");
  QCOMPARE(ShownRows(grid), (QStringList{"P1|1|2|3", "ABCDEFGHI|4|5|6", nine + "|7|8|9",
                                         "P_4|10|11|12"}));
  const QString too_long = QString::fromUtf8("点名超过8个字符(一个汉字占2个)，无法导入");
  const QString character =
      QString::fromUtf8("点名含有不能用的字符(只能用数字、字母、汉字和.-#$%!&@+*/)，无法导入");
  const QStringList reasons = {QString(), too_long, too_long, character, QString()};
  for (int r = 0; r < reasons.size(); ++r) {
    QCOMPARE(model.data(model.index(r, kZColumn), Qt::ToolTipRole).toString(), reasons[r]);
  }
  const auto ground = [&](int row) { return Ground(grid, row); };
  const QColor red = model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>();
  QTRY_COMPARE(ground(1), red);
  QCOMPARE(ground(2), red);
  QCOMPARE(ground(3), red);
  QVERIFY(ground(0) != red);
  // Hovering the name shows why.
  Hover(grid, 3, kNameColumn);
  QTRY_COMPARE(QToolTip::text(), character);
  QToolTip::hideText();

  // OK refuses while a red row remains, naming the first one, and stores nothing.
  ClickOk(*window);
  QCOMPARE(prompts_->Texts("message"),
           QStringList{rafui::ImportReasons::RangeCheckMessage({1, "ABCDEFGHI", raf::RowField::kName})});
  QVERIFY(prompts_->Texts("message")[0].startsWith(QString::fromUtf8("第2行的点名 ABCDEFGHI 超过8个字符")));
  QCOMPARE(Cursor(grid), QPoint(kNameColumn, 1));
  QCOMPARE(card_->area.RecordCount(job_), 0);
  QVERIFY(window->isVisible());

  // The name typed anew in the grid: the red goes.
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  grid.setFocus();
  TypeText(grid, "p2");
  PressKey(grid, Qt::Key_Tab);
  QCOMPARE(model.Cell(1, kNameColumn), QStringLiteral("P2"));
  QVERIFY(!model.RowRefusal(1));
  QTRY_VERIFY(ground(1) != red);
  QCOMPARE(ground(3), red);
  // The other two corrected; OK now stores every row.
  model.setData(model.index(2, kNameColumn), QString::fromUtf8("点点点点"), Qt::EditRole);
  model.setData(model.index(3, kNameColumn), QStringLiteral("P-4"), Qt::EditRole);
  QTRY_VERIFY(ground(3) != red);
  ClickOk(*window);
  QCOMPARE(StoredLines(card_->area, job_),
           (QStringList{"PT:   P1,1.000,2.000,3.000", "PT:   P2,4.000,5.000,6.000",
                        QString::fromUtf8("PT:   点点点点,7.000,8.000,9.000"),
                        "PT:   P-4,10.000,11.000,12.000"}));
  QCOMPARE(window->EditResult(), 1);
}

void CoordinateEditTest::ExplicitFormatStoresWhatRafImportStores_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("format");
  QTest::addColumn<QStringList>("grid_rows");  // empty: the reader refuses the file
  QTest::addColumn<QStringList>("stored");
  // Code page 936: 测站 is B2E2 D5BE, so 测站测站测 is a name of 10 bytes,
  // 测站测站1 and A测站测站 names of 9; the record keeps the first 8 bytes,
  // of A测站测站 half a character.
  const QByteArray ten = "\xB2\xE2\xD5\xBE\xB2\xE2\xD5\xBE\xB2\xE2";
  const QByteArray nine_chinese = "\xB2\xE2\xD5\xBE\xB2\xE2\xD5\xBE" "1";
  const QByteArray nine_halved = "A\xB2\xE2\xD5\xBE\xB2\xE2\xD5\xBE";
  const QString four = QString::fromUtf8("测站测站");
  const QString halved = QString::fromUtf8("A测站测\xEF\xBF\xBD");  // the lone lead byte
  QTest::newRow("csv: a blank, a comma and a sign in names, names of 9 cut")
      << ("\"A B\",1,2,3\r\nABCDEFGHI,4,5,6\r\n" + nine_halved + ",7,8,9\r\n" + nine_chinese +
          ",10,11,12\r\n\"P,5\",13,14,15\r\nP_6,16,17,18\r\n")
      << 6
      << QStringList{"A B|1|2|3", "ABCDEFGH|4|5|6", halved + "|7|8|9", four + "|10|11|12",
                     "P,5|13|14|15", "P_6|16|17|18"}
      << QStringList{"PT:   A B,1.000,2.000,3.000", "PT:   ABCDEFGH,4.000,5.000,6.000",
                     "PT:   " + halved + ",7.000,8.000,9.000", "PT:   " + four + ",10.000,11.000,12.000",
                     "PT:   P,5,13.000,14.000,15.000", "PT:   P_6,16.000,17.000,18.000"};
  QTest::newRow("csv: a name of 10 bytes fails the reader")
      << ("P1,1,2,3\r\n" + ten + ",4,5,6\r\n") << 6 << QStringList() << QStringList();
  QTest::newRow("bdt: a blank and a sign in names, names of 9 cut")
      << (QByteArray("A B      P        1.000       2.000       3.000\r\n") +
          "ABCDEFGHI         4           5           6\r\n" + nine_halved +
          "         7           8           9\r\nP_4               10          11          12\r\n")
      << 1 << QStringList{"A B|1.000|2.000|3.000", "ABCDEFGH|4|5|6", halved + "|7|8|9", "P_4|10|11|12"}
      << QStringList{"PT:   A B,1.000,2.000,3.000", "PT:   ABCDEFGH,4.000,5.000,6.000",
                     "PT:   " + halved + ",7.000,8.000,9.000", "PT:   P_4,10.000,11.000,12.000"};
  QTest::newRow("pts: names cut to their field")
      << ("A B,1,2,3\r\nABCDEFGHI,4,5,6\r\nABCDEFGHIJ,7,8,9\r\n" + ten + ",10,11,12\r\nP_5,13,14,15\r\n")
      << 2 << QStringList{"AB|2|1|3", "ABCDEFGH|5|4|6", "ABCDEFGH|8|7|9", four + "|11|10|12", "P_5|14|13|15"}
      << QStringList{"PT:   AB,2.000,1.000,3.000", "PT:   ABCDEFGH,5.000,4.000,6.000",
                     "PT:   ABCDEFGH,8.000,7.000,9.000", "PT:   " + four + ",11.000,10.000,12.000",
                     "PT:   P_5,14.000,13.000,15.000"};
  QTest::newRow("scs2002: name lines of 9")
      << ("4\r\nABCDEFGHI\r\n\r\n1\r\n2\r\n3\r\n" + nine_halved +
          "\r\n\r\n4\r\n5\r\n6\r\nA B\r\n\r\n7\r\n8\r\n9\r\nP_4\r\n\r\n10\r\n11\r\n12\r\nE")
      << 3 << QStringList{"ABCDEFGH|1.000|2.000|3.000", halved + "|4.000|5.000|6.000", "A B|7.000|8.000|9.000",
                          "P_4|10.000|11.000|12.000"}
      << QStringList{"PT:   ABCDEFGH,1.000,2.000,3.000", "PT:   " + halved + ",4.000,5.000,6.000",
                     "PT:   A B,7.000,8.000,9.000", "PT:   P_4,10.000,11.000,12.000"};
  QTest::newRow("scs2002: a name line of 10 bytes fails the reader")
      << ("2\r\nP1\r\n\r\n1\r\n2\r\n3\r\n" + ten + "\r\n\r\n4\r\n5\r\n6\r\nE") << 3 << QStringList()
      << QStringList();
  QTest::newRow("sv300: names cut to their field")
      << ("1,ABCDEFGHI,,1,2,3\r\n2," + ten + ",,4,5,6\r\n3,A B,,7,8,9\r\n4,ABCDEFGHIJ,,10,11,12\r\n"
          "5,P_5,,13,14,15\r\n")
      << 4 << QStringList{"ABCDEFGH|1|2|3", four + "|4|5|6", "AB|7|8|9", "ABCDEFGH|10|11|12", "P_5|13|14|15"}
      << QStringList{"PT:   ABCDEFGH,1.000,2.000,3.000", "PT:   " + four + ",4.000,5.000,6.000",
                     "PT:   AB,7.000,8.000,9.000", "PT:   ABCDEFGH,10.000,11.000,12.000",
                     "PT:   P_5,13.000,14.000,15.000"};
  QTest::newRow("cass: a lone name of 9 gives an unstored row")
      << ("ABCDEFGHI\r\nABCDEFGHI,,1,2,3\r\n" + ten + ",,4,5,6\r\nA B,,7,8,9\r\nP_4,,10,11,12\r\n") << 5
      << QStringList{"|0|0|0", "ABCDEFGH|2|1|3", four + "|5|4|6", "AB|8|7|9", "P_4|11|10|12"}
      << QStringList{"PT:   ABCDEFGH,2.000,1.000,3.000", "PT:   " + four + ",5.000,4.000,6.000",
                     "PT:   AB,8.000,7.000,9.000", "PT:   P_4,11.000,10.000,12.000"};
}

// The window in a format given by name stores what `raf import` of that
// format stores, byte for byte: no name refuses a row, and a file the
// reader refuses is refused by both.
void CoordinateEditTest::ExplicitFormatStoresWhatRafImportStores() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, format);
  QFETCH(QStringList, grid_rows);
  QFETCH(QStringList, stored);
  const QString file = WriteFile("points.txt", bytes);
  const QString copy = dir_->filePath("cli.RAF");
  QVERIFY(QFile::copy(QString::fromStdString(card_->image.path()), copy));

  auto window = Window(file, format, card_->card, job_);
  PointGrid& grid = GridOf(*window);
  QCOMPARE(ShownRows(grid), grid_rows);
  if (grid_rows.isEmpty()) {
    QCOMPARE(prompts_->Texts("message").value(0), QString::fromUtf8("导入错误！"));
  } else {
    QVERIFY2(prompts_->shown.empty(), qPrintable(prompts_->Texts("message").join("/")));
  }
  for (int r = 0; r < grid_rows.size(); ++r) {
    const std::optional<QString> refusal = grid.Model().RowRefusal(r);
    QVERIFY2(!refusal, qPrintable(QString::number(r) + ": " + refusal.value_or(QString())));
  }
  ClickOk(*window);
  QCOMPARE(StoredLines(card_->area, job_), stored);

  QCOMPARE(CliImport(copy.toStdString(), "#1", format, file), grid_rows.isEmpty() ? 1 : 0);
  QCOMPARE(FileBytes(QString::fromStdString(card_->image.path())), FileBytes(copy));
}

void CoordinateEditTest::NESwapTwiceGivesTheGridBack() {
  const QString path = WriteFile("swap.csv", "P1,1,2,3\r\n\xB5\xE3" "2,4.5,-6,7\r\n"
                                             "FAR,10,12345678.9,0\r\n");
  auto window = Window(path, 6, card_->card, job_);
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  QCOMPARE(window->windowTitle(), QString::fromUtf8("坐标编辑"));  // no codes, nothing to say
  auto* swap = Control<QPushButton>(window, "ImButton3");
  QVERIFY(swap);
  QCOMPARE(swap->text(), QString::fromUtf8("N/E 互换"));
  // Beside OK and cancel, which keep their places, under the grid.
  QCOMPARE(Control<QPushButton>(window, "ImButton1")->geometry(), QRect(136, 592, 80, 26));
  QCOMPARE(Control<QPushButton>(window, "ImButton2")->geometry(), QRect(288, 592, 80, 26));
  QVERIFY(!swap->geometry().intersects(Control<QPushButton>(window, "ImButton2")->geometry()));
  QVERIFY(swap->geometry().right() < 497);
  PointGrid& grid = GridOf(*window);
  PointGridModel& model = grid.Model();
  const QStringList read = ShownRows(grid);
  const QString dian = QString::fromUtf8("点");
  QCOMPARE(read, (QStringList{"P1|1|2|3", dian + "2|4.5|-6|7", "FAR|10|12345678.9|0"}));
  const auto tip = [&](int row) { return model.data(model.index(row, 0), Qt::ToolTipRole).toString(); };
  QVERIFY(tip(2).startsWith(QLatin1Char('E')));

  swap->click();
  QCOMPARE(ShownRows(grid), (QStringList{"P1|2|1|3", dian + "2|-6|4.5|7", "FAR|12345678.9|10|0"}));
  QVERIFY(tip(2).startsWith(QLatin1Char('N')));  // the red row's reason follows its value
  swap->click();
  QCOMPARE(ShownRows(grid), read);
  QVERIFY(tip(2).startsWith(QLatin1Char('E')));

  // A cell still being edited is swapped as the user sees it; OK stores the swap.
  model.SetCell(2, kNameColumn, QString());
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  grid.setFocus();
  grid.MoveCursorTo(0, kNColumn);
  TypeText(grid, "9");
  QTRY_VERIFY(GridAccess::IsEditing(grid));
  swap->click();
  QVERIFY(!GridAccess::IsEditing(grid));
  QCOMPARE(ShownRows(grid).mid(0, 2), (QStringList{"P1|2|9|3", dian + "2|-6|4.5|7"}));
  ClickOk(*window);
  QCOMPARE(StoredLines(card_->area, job_),
           (QStringList{"PT:   P1,2.000,9.000,3.000",
                        QString::fromUtf8("PT:   点2,-6.000,4.500,7.000")}));
}

void CoordinateEditTest::TypedRowsStored() {
  auto window = Window(Data("import_points.bdt"), 1, card_->card, job_);
  PointGridModel& grid = GridOf(*window).Model();
  grid.SetCell(0, kNameColumn, "");  // cleared: not stored
  grid.SetCell(4, kNameColumn, "AB-1");
  grid.SetCell(4, kNColumn, " 5 ");
  grid.SetCell(4, kEColumn, "6");
  ClickOk(*window);
  QCOMPARE(StoredLines(card_->area, job_),
           (QStringList{"PT:   " + kChinese + ",-12.500,7.000,0.000", "PT:   P3,1.250,2.500,3.000",
                        "PT:   AB-1,5.000,6.000,0.000"}));
}

void CoordinateEditTest::OkOnEmptyGridStoresNothing() {
  auto window = Window(Data("scs2002_without_closing_e.dat"), 3, card_->card, job_);
  ClickOk(*window);
  QCOMPARE(window->EditResult(), 1);
  QCOMPARE(card_->area.RecordCount(job_), 0);
}

void CoordinateEditTest::TargetWith3071Records() {
  rafui::testing::MemoryCard memory;
  const raf::FileNo job = JobOf(memory, 3071);
  auto window = Window(Data("import_points.pts"), 2, memory.card, job);
  ClickOk(*window);
  QCOMPARE(memory.area.RecordCount(job), 3072);
  QCOMPARE(prompts_->Texts("notice"), QStringList{QString::fromUtf8("文件已满，无法存贮全部数据！")});
  QCOMPARE(window->EditResult(), 1);
  QCOMPARE(StoredLines(memory.area, job).last(), QStringLiteral("PT:   P1,100.500,200.250,3.000"));
}

void CoordinateEditTest::TargetAlreadyFull() {
  rafui::testing::MemoryCard memory;
  const raf::FileNo job = JobOf(memory, 3072);
  auto window = Window(Data("import_points.pts"), 2, memory.card, job);
  ClickOk(*window);
  QCOMPARE(prompts_->Texts("notice"), QStringList{QString::fromUtf8("文件已满，无法存贮全部数据！")});
  QCOMPARE(window->EditResult(), 0);  // row 1 could not be stored
}

void CoordinateEditTest::IntoTheKnownPointFile() {
  const QString copy = dir_->filePath("cli.RAF");
  QVERIFY(QFile::copy(QString::fromStdString(card_->image.path()), copy));
  auto window = Window(Data("import_points_sv300.dat"), 4, card_->card, raf::kKnownPointFile);
  ClickOk(*window);
  QCOMPARE(card_->area.RecordCount(raf::kKnownPointFile), 3);
  QCOMPARE(QString::fromStdString(card_->area.KnownPointLine(2)).simplified(),
           QStringLiteral("P3 1.250 2.500 3.000"));
  QCOMPARE(CliImport(copy.toStdString(), "--known", 4, Data("import_points_sv300.dat")), 0);
  QCOMPARE(FileBytes(QString::fromStdString(card_->image.path())), FileBytes(copy));
}

void CoordinateEditTest::FailedTransferWhileStoring() {
  rafui::testing::MemoryCard memory;
  raf::FileNo job = 0;
  memory.Act([&](raf::RecordArea& area) { job = area.CreateJob("J").value(); });
  auto window = Window(Data("import_points.pts"), 2, memory.card, job);
  memory.state->Reset();
  memory.state->fail_write = 1;
  ClickOk(*window);
  // One notice, and the result asks the main window to show what the card
  // now holds even though row 1 failed.
  QCOMPARE(prompts_->Texts("notice"), QStringList{QString::fromUtf8(kTransferFailedNotice)});
  QCOMPARE(window->EditResult(), 1);
  QVERIFY(!memory.area.HadTransferFailure());
  QVERIFY(memory.area.RecordCount(job) <= 1);
}


// Two points of one name (所有坐标文件): both go into the grid and are
// stored as the file has them; the title says so with their lines.
void CoordinateEditTest::PointsOfOneNameAreSaidAndStored() {
  const QString path = WriteFile("stake.csv", "Name,N,E\r\nP7,1,2\r\nP8,3,4\r\nP7,5,6\r\n");
  const ImportRead read =
      ReadForImport(nullptr, *prompts_, path, std::nullopt, raf::TextEncoding::kRecognise);
  QVERIFY(read.ok);
  auto window = std::make_unique<CoordinateEditWindow>(card_->card, *prompts_, read, job_);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  QVERIFY2(window->windowTitle().contains(QString::fromUtf8("点名重复，按文件原样存储: P7(第2, 4行)")),
           qPrintable(window->windowTitle()));
  ClickOk(*window);
  QCOMPARE(card_->area.RecordCount(job_), 3);
}

// A longitude/latitude list (所有坐标文件) is refused in the window's words,
// naming the line and the columns; nothing goes into the grid. Where the
// build projects, the refusal follows the question, answered No here, and
// points to 坐标转换; without projections it points to other software.
void CoordinateEditTest::LatitudeLongitudeRefusedWithTheLine() {
  const QString path =
      WriteFile("ll.csv", "P1,25.60603611,113.12345678,12\r\nP2,25.60613611,113.12355678,12\r\n");
  const ImportRead read =
      ReadForImport(nullptr, *prompts_, path, std::nullopt, raf::TextEncoding::kRecognise);
  QVERIFY(!read.ok);
  const QStringList messages = prompts_->Texts("message");
  QCOMPARE(messages.size(), 1);
  QVERIFY2(messages[0].startsWith(QString::fromUtf8("无法导入：第1行的第2、3列是经纬度(十进制度)")),
           qPrintable(messages[0]));
  const bool projects = raf::geo::HaveProjections();
  QCOMPARE(prompts_->Texts("ask").size(), qsizetype(projects ? 1 : 0));
  QCOMPARE(messages[0].contains(QString::fromUtf8("“坐标转换”")), projects);
  QCOMPARE(messages[0].contains(QStringLiteral("GIS")), !projects);
}

QTEST_MAIN(CoordinateEditTest)
#include "coordinate_edit_test.moc"
#include "tests/support/must_succeed.h"
