// A GNSS list of latitudes and longitudes opened with 所有坐标文件 through the
// main window's imports: asked about, answered Yes, it is read by the
// geographic list's reader with the CRSs chosen in 坐标转换 and stores what
// `raf import … auto FILE --from EPSG:4490 --to cgcs2000:gk3:114` stores,
// into a job and into the known-point file; No, or 取消 in the dialog,
// leaves the card as it was and opens no window; the window says in its
// title what the projection did, as does the point output window after its
// own 坐标转换. The grid never holds the degrees as N and E.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <sstream>

#include "cli/raf_command.h"
#include "geodesy/projection.h"
#include "tests/support/forget_dialog_folders.h"
#include "tests/support/grid_access.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/ui/scripted_prompts.h"
#include "tests/ui/window_fixture.h"
#include "ui/dialogs/coordinate_transform_dialog.h"
#include "ui/dialogs/file_filter.h"
#include "ui/grid/point_grid.h"
#include "ui/windows/coordinate_edit.h"
#include "ui/windows/main_window.h"
#include "ui/windows/point_output.h"

using namespace rafui;
using raf::testing::Control;
using rafui::testing::CardFixture;
using rafui::testing::DialogScript;
using rafui::testing::FileBytes;
using rafui::testing::GridOf;
using rafui::testing::ShownRows;

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

// A GNSS list with a Chinese head, in code page 936 as a controller writes
// it: 点名,纬度,经度,高程.
const QByteArray kHeadList =
    "\xB5\xE3\xC3\xFB,\xCE\xB3\xB6\xC8,\xBE\xAD\xB6\xC8,\xB8\xDF\xB3\xCC\r\n"
    "G1,30.5,114.2,12.3\r\n"
    "G2,30.51,113.95,15\r\n"
    "G3,30.4875,114.05,8.125\r\n";

// What the projection says it did, with PROJ's names of the two CRSs.
const char* const kDone = "读入China Geodetic Coordinate System 2000的纬度、经度，"
                          "写出CGCS2000 / 3-degree Gauss-Kruger CM 114E的N、E";

// Where the main window's import leads.
enum class Into { kJob, kKnownPoints };

}  // namespace

class LonLatImportTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void YesProjectsAndStoresWhatRafImportStores_data();
  void YesProjectsAndStoresWhatRafImportStores();
  void NoOrCancelLeavesTheCard_data();
  void NoOrCancelLeavesTheCard();
  void ListFailuresAreSaidInTheDialog_data();
  void ListFailuresAreSaidInTheDialog();
  void PointOutputTitleSaysTheProjection();

 private:
  // The list written in the test's folder; empty when it could not be.
  QString ListFile() const {
    const QString path = dir_->filePath(QStringLiteral("gnss.csv"));
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(kHeadList) == kHeadList.size();
    return written ? path : QString();
  }
  // The card's first job, for the job import.
  static std::vector<uint8_t> CardWithJob() {
    rafui::testing::ImageBuilder b;
    b.Job("JOB1");
    return b.Bytes();
  }
  // The import of file through the main window into into, the steps run on
  // its dialogs in order; the card's bytes after it.
  QByteArray ImportThroughMainWindow(const std::string& image, Into into, const QString& file,
                                     bool answer, DialogScript& script, ScriptedPrompts& prompts) {
    MainWindow w(prompts);
    w.StartUp(rafui::testing::NoCard(), QString::fromStdString(image));
    prompts.files = {{file, kRecogniseFormatIndex}};
    prompts.answers = {answer};
    if (into == Into::kJob) {
      QListView* jobs = rafui::testing::form1::JOBListBox(&w);
      jobs->selectionModel()->setCurrentIndex(jobs->model()->index(0, 0),
                                              QItemSelectionModel::ClearAndSelect);
      w.ImportIntoJobClicked();
    } else {
      w.ImportKnownPointsClicked();
    }
    w.close();
    return FileBytes(QString::fromStdString(image));
  }

  std::unique_ptr<QTemporaryDir> dir_;
};

void LonLatImportTest::init() {
  rafui::ForgetDialogFolders();
  dir_ = std::make_unique<QTemporaryDir>();
}

void LonLatImportTest::cleanup() { dir_.reset(); }

void LonLatImportTest::YesProjectsAndStoresWhatRafImportStores_data() {
  QTest::addColumn<int>("into");
  QTest::newRow("into a job") << int(Into::kJob);
  QTest::newRow("into the known points") << int(Into::kKnownPoints);
}

void LonLatImportTest::YesProjectsAndStoresWhatRafImportStores() {
  if (!raf::geo::HaveProjections()) QSKIP("a build without projections");
  QFETCH(int, into);
  const QString file = ListFile();
  QVERIFY(!file.isEmpty());
  raf::testing::TempImage image(CardWithJob());
  const QString copy = dir_->filePath(QStringLiteral("cli.RAF"));
  QVERIFY(QFile::copy(QString::fromStdString(image.path()), copy));
  const QByteArray before = FileBytes(copy);

  ScriptedPrompts prompts;
  DialogScript script;
  QString source, target, pages;
  QStringList grid_rows;
  QString title;
  script.Then([&](QWidget* dialog) {
    // The dialog opens on its projection page, the list's geographic CRS
    // as the source, the target for the user to choose; the other pages
    // have nothing to take.
    auto* tabs = Control<QTabWidget>(dialog, "TransformPages");
    pages = QString::number(tabs->currentIndex()) + QLatin1Char(' ') +
            QString::number(tabs->isTabEnabled(CoordinateTransformDialog::kParameterPage)) +
            QString::number(tabs->isTabEnabled(CoordinateTransformDialog::kFitPage));
    source = Control<QComboBox>(dialog, "SourceCrs")->currentText();
    target = Control<QComboBox>(dialog, "TargetCrs")->currentText();
    Control<QComboBox>(dialog, "TargetCrs")->setCurrentText(QStringLiteral("cgcs2000:gk3:114"));
    Control<QPushButton>(dialog, "ApplyButton")->click();
  });
  script.Then([&](QWidget* edit) {
    title = edit->windowTitle();
    grid_rows = ShownRows(GridOf(*qobject_cast<CoordinateEditWindow*>(edit)));
    Control<QPushButton>(edit, "ImButton1")->click();  // 确定
  });
  const QByteArray after =
      ImportThroughMainWindow(image.path(), Into(into), file, true, script, prompts);
  QCOMPARE(script.handled, 2);
  QCOMPARE(script.unexpected, 0);
  QCOMPARE(script.left_open, 0);
  QCOMPARE(pages, QStringLiteral("0 00"));
  QCOMPARE(source, QStringLiteral("CGCS2000"));
  QCOMPARE(target, QString());
  // Asked once, in the window's words, naming where the degrees are.
  const QStringList asked = prompts.Texts("ask");
  QCOMPARE(asked.size(), qsizetype{1});
  QVERIFY2(asked[0].contains(U("第1行的第2、3列是经纬度(表头如此标明)")), qPrintable(asked[0]));
  QVERIFY2(asked[0].contains(U("投影为平面坐标")), qPrintable(asked[0]));
  QVERIFY(prompts.Texts("message").isEmpty());
  // The grid held N and E of the zone, names and Z as read.
  QCOMPARE(grid_rows.size(), 3);
  QVERIFY2(grid_rows[0].startsWith(QStringLiteral("G1|3375558.740|519199.805|12.3")),
           qPrintable(grid_rows[0]));
  QVERIFY2(grid_rows[2].startsWith(QStringLiteral("G3|")), qPrintable(grid_rows[2]));
  QCOMPARE(title, U("坐标编辑 - 经纬度列表 - ") + U(kDone));

  std::ostringstream out, err;
  QCOMPARE(rafcli::RunRaf({"import", copy.toStdString(), into == int(Into::kJob) ? "#1" : "--known",
                           "auto", file.toStdString(), "--from", "EPSG:4490", "--to",
                           "cgcs2000:gk3:114"},
                          out, err),
           0);
  QVERIFY(FileBytes(copy) != before);
  QCOMPARE(after, FileBytes(copy));
}

void LonLatImportTest::NoOrCancelLeavesTheCard_data() {
  QTest::addColumn<int>("into");
  QTest::addColumn<bool>("answer");
  QTest::newRow("job, No") << int(Into::kJob) << false;
  QTest::newRow("job, Yes then 取消") << int(Into::kJob) << true;
  QTest::newRow("known points, No") << int(Into::kKnownPoints) << false;
  QTest::newRow("known points, Yes then 取消") << int(Into::kKnownPoints) << true;
}

void LonLatImportTest::NoOrCancelLeavesTheCard() {
  QFETCH(int, into);
  QFETCH(bool, answer);
  const QString file = ListFile();
  QVERIFY(!file.isEmpty());
  raf::testing::TempImage image(CardWithJob());
  const QByteArray before = FileBytes(QString::fromStdString(image.path()));
  ScriptedPrompts prompts;
  DialogScript script;
  // Yes opens 坐标转换, cancelled here; no coordinate edit window follows.
  if (answer) {
    script.Then([](QWidget* dialog) {
      QCOMPARE(dialog->objectName(), QStringLiteral("TransformDialog"));
      Control<QComboBox>(dialog, "TargetCrs")->setCurrentText(QStringLiteral("cgcs2000:gk3:114"));
      Control<QPushButton>(dialog, "CancelButton")->click();
    });
  }
  const QByteArray after =
      ImportThroughMainWindow(image.path(), Into(into), file, answer, script, prompts);
  QCOMPARE(after, before);
  QCOMPARE(script.unexpected, 0);
  if (!raf::geo::HaveProjections()) {
    // Nothing asked: refused, pointing to other software.
    QVERIFY(prompts.Texts("ask").isEmpty());
    QCOMPARE(script.handled, 0);
    const QStringList messages = prompts.Texts("message");
    QCOMPARE(messages.size(), qsizetype{1});
    QVERIFY2(messages[0].contains(QStringLiteral("GIS")), qPrintable(messages[0]));
    return;
  }
  QCOMPARE(prompts.Texts("ask").size(), qsizetype{1});
  QCOMPARE(script.handled, answer ? 1 : 0);
  const QStringList messages = prompts.Texts("message");
  if (answer) {
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
  } else {
    // No: why nothing was imported, and how 坐标转换 would do it.
    QCOMPARE(messages.size(), qsizetype{1});
    QVERIFY2(messages[0].startsWith(U("无法导入：第1行的第2、3列是经纬度(表头如此标明)")),
             qPrintable(messages[0]));
    QVERIFY2(messages[0].contains(U("“坐标转换”")), qPrintable(messages[0]));
    QVERIFY(!messages[0].contains(QStringLiteral("GIS")));
  }
}

void LonLatImportTest::ListFailuresAreSaidInTheDialog_data() {
  QTest::addColumn<QByteArray>("list");
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("target");
  QTest::addColumn<QString>("said");
  const QByteArray head = "name,lat,lon,h\r\n";
  QTest::newRow("no target") << head + "G1,30.5,114.2,1\r\n" << "CGCS2000" << ""
                             << U("请选择目标坐标系。");
  QTest::newRow("plane source")
      << head + "G1,30.5,114.2,1\r\n" << "CGCS2000:gk3:114" << "CGCS2000:gk3:117"
      << U("源坐标系“CGCS2000:gk3:114”是平面坐标系");
  QTest::newRow("latitude beyond the pole")
      << head + "G1,30.5,114.2,1\r\nG2,95.5,114.2,1\r\n" << "CGCS2000" << "CGCS2000:gk3:114"
      << U("文件第3行的经纬度超出地球的范围，无法投影。");
  QTest::newRow("longitude no angle")
      << head + "G1,30.5,east,1\r\n" << "CGCS2000" << "CGCS2000:gk3:114"
      << U("文件第2行的经度不是经纬度，无法投影。");
}

// A list that does not project keeps the dialog open with the reason; the
// rows stay unread.
void LonLatImportTest::ListFailuresAreSaidInTheDialog() {
  if (!raf::geo::HaveProjections()) QSKIP("a build without projections");
  QFETCH(QByteArray, list);
  QFETCH(QString, source);
  QFETCH(QString, target);
  QFETCH(QString, said);
  ScriptedPrompts prompts;
  CoordinateTransformDialog dialog(prompts, {});
  dialog.SetGeographicList(std::string(list.constData(), size_t(list.size())));
  dialog.show();
  Control<QComboBox>(&dialog, "SourceCrs")->setCurrentText(source);
  Control<QComboBox>(&dialog, "TargetCrs")->setCurrentText(target);
  Control<QPushButton>(&dialog, "ApplyButton")->click();
  const QString notice = Control<QLabel>(&dialog, "TransformNotice")->text();
  QVERIFY2(notice.startsWith(said), qPrintable(notice));
  QVERIFY(dialog.isVisible());
  QVERIFY(dialog.ListRows().empty());
  QVERIFY(dialog.Done().isEmpty());
}

// After 坐标转换 the point output window's title says what was done: the
// card's N and E in one zone into another.
void LonLatImportTest::PointOutputTitleSaysTheProjection() {
  if (!raf::geo::HaveProjections()) QSKIP("a build without projections");
  CardFixture card;
  const raf::FileNo job = card.NewJob("JOB1");
  card.AppendPoint(job, "P1", "3375558.740", "519199.805", "12.3");
  ScriptedPrompts prompts;
  PointOutputWindow output(card.card, prompts, job);
  output.show();
  QCOMPARE(output.windowTitle(), U("输出点坐标"));
  DialogScript script;
  script.Then([](QWidget* dialog) {
    Control<QComboBox>(dialog, "SourceCrs")->setCurrentText(QStringLiteral("CGCS2000:gk3:114"));
    Control<QComboBox>(dialog, "TargetCrs")->setCurrentText(QStringLiteral("CGCS2000:gk3:117"));
    Control<QPushButton>(dialog, "ApplyButton")->click();
  });
  Control<QPushButton>(&output, "TransformButton")->click();
  QCOMPARE(script.handled, 1);
  QCOMPARE(output.windowTitle(),
           U("输出点坐标 - 读入CGCS2000 / 3-degree Gauss-Kruger CM 114E的N、E，"
             "写出CGCS2000 / 3-degree Gauss-Kruger CM 117E的N、E"));
  // The card's point is as it was: only the rows to be saved changed.
  QCOMPARE(card.area.RecordCount(job), 1);
}

QTEST_MAIN(LonLatImportTest)
#include "lonlat_import_test.moc"
