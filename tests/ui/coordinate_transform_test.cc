// 坐标转换 in the windows: a grid of latitudes and longitudes projected into
// a zone stores what `raf import --from --to` stores, in a job and in the
// known-point file; a four-parameter fit shows its residuals and names the
// pair moved by 5 cm, and saves the file `raf transform fit` writes; a
// parameter file applied in the point output window writes what
// `raf export --transform` writes, the card unchanged; 取消 stores
// nothing; each failure is said in the dialog, the rows left as they were.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <sstream>

#include "cli/raf_command.h"
#include "geodesy/fit.h"
#include "geodesy/projection.h"
#include "interchange/coordinate_file.h"
#include "store/cp936.h"
#include "tests/support/forget_dialog_folders.h"
#include "tests/support/grid_access.h"
#include "tests/support/plot_access.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/ui/scripted_prompts.h"
#include "tests/ui/window_fixture.h"
#include "ui/dialogs/coordinate_transform_dialog.h"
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

namespace geodesy = raf::geodesy;

// The Chinese texts in the source are UTF-8 bytes, so they must be decoded as such before they can
// equal what a widget shows.
QString U(const char* text) { return QString::fromUtf8(text); }

// Runs the command inside the test process, so what it writes can be compared with what a window
// wrote. What it prints is collected and dropped, except that the error text goes to err when the
// caller gives one. The tests take status 0 as success.
int Raf(const std::vector<std::string>& args, std::string* err = nullptr) {
  std::ostringstream out, error;
  const int status = rafcli::RunRaf(args, out, error);
  if (err != nullptr) *err = error.str();
  return status;
}

// A GNSS list of CGCS2000 latitudes and longitudes near 114°E.
const QByteArray kLatLon =
    "P1,30.5,114.2,12.3\r\n"
    "P2,30.51,113.95,15\r\n"
    "P3,30.4875,114.05,8.125\r\n";

// The rows projected from source to target on the dialog's projection page.
void ProjectInto(QWidget* dialog, const QString& source, const QString& target) {
  // The page has to be chosen first: one ApplyButton serves all the pages, and what it applies
  // depends on the page in front.
  Control<QTabWidget>(dialog, "TransformPages")->setCurrentIndex(0);
  Control<QComboBox>(dialog, "SourceCrs")->setCurrentText(source);
  Control<QComboBox>(dialog, "TargetCrs")->setCurrentText(target);
  Control<QPushButton>(dialog, "ApplyButton")->click();
}

QString Notice(QWidget* dialog) { return Control<QLabel>(dialog, "TransformNotice")->text(); }

// Sixteen common points of a site grid: the target by shift N, shift E,
// rotation 10" and scale 5 ppm from the source, one moved by 5 cm in N'.
QByteArray CommonPoints(int moved) {
  // 206264.806 is the number of arc seconds in a radian, so t is 10" or about 4.848e-5, and k is
  // 1.000005, the scale of 5 ppm.
  const double t = 10.0 / 206264.80624709636, k = 1 + 5e-6;
  QByteArray text = "name,N,E,N',E'\n";
  // i runs on through both loops and so counts 0 to 15, while the names count from 1:
  // CommonPoints(5) moves the pair K6. A number outside 0 to 15 moves no pair.
  int i = 0;
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b, ++i) {
      const double n = 3400000 + a * 250.0, e = 500000 + b * 300.0;
      // For K1, n is 3400000 and e is 500000. The rotation takes off e * sin(t), about 24.24 m,
      // the scale adds about 17.00 m and the shift 100.123 m, so N' is about 3400092.878.
      double n2 = 100.123 + k * (n * std::cos(t) - e * std::sin(t));
      const double e2 = -50.456 + k * (n * std::sin(t) + e * std::cos(t));
      if (i == moved) n2 += 0.05;
      // The source coordinates are whole metres and lose nothing at three decimals. The target is
      // rounded to 0.1 mm, far below the 5 cm the fit has to find.
      text += QByteArray("K") + QByteArray::number(i + 1) + "," + QByteArray::number(n, 'f', 3) +
              "," + QByteArray::number(e, 'f', 3) + "," + QByteArray::number(n2, 'f', 4) + "," +
              QByteArray::number(e2, 'f', 4) + "\n";
    }
  }
  return text;
}

}  // namespace

// QTest runs each private slot as a test by itself, with init() before it and cleanup() after it,
// so a test finds a new folder, card and prompts and depends on no other test. The slot ending in
// _data is no test: it fills the table whose rows the slot of the same name is run with, once per
// row. The tests drive the windows through their named controls and, where the command line can do
// the same work, compare the bytes of the two results.
class CoordinateTransformTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void LatLonGridProjectedStoresWhatRafImportStores();
  void KnownPointImportProjectsThroughTheSameWindow();
  void CancelOfTheEditWindowStoresNothing();
  void CancelOfTheDialogLeavesTheGrid();
  void CentralMeridianNamesTheZone();
  void FourParameterFitShowsResidualsAndNamesTheMovedPair();
  void PairsPastedFromASpreadsheet();
  void SevenParametersOnGeocentricPoints();
  void ParameterFileInPointOutputWritesWhatExportWrites();
  void FailuresAreSaidAndLeaveTheRows_data();
  void FailuresAreSaidAndLeaveTheRows();
  void ProjectionPageFollowsTheBuild();

 private:
  // Writes over a file of the same name. The file is closed when this returns, so the window or
  // the command can open the path at once. If it cannot be opened the path is returned all the
  // same, and the test fails later, when the file is read.
  QString WriteFile(const char* name, const QByteArray& bytes) {
    const QString path = dir_->filePath(QString::fromLatin1(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
  }
  // Has to be called before a window stores anything, so that the command starts from the same
  // bytes as the window. QFile::copy does not replace an existing file, hence the remove before
  // it. An empty string says that the copy failed.
  QString CopyOfCard(const char* name) {
    const QString copy = dir_->filePath(QString::fromLatin1(name));
    QFile::remove(copy);
    if (!QFile::copy(QString::fromStdString(card_->image.path()), copy)) return QString();
    return copy;
  }
  // The window works on the card, prompts and job of the fixture. The caller owns it and keeps it
  // in a local variable, so it is gone before cleanup() takes the card away.
  std::unique_ptr<CoordinateEditWindow> EditWindow(const QString& path, int format) {
    auto window = std::make_unique<CoordinateEditWindow>(card_->card, *prompts_, path,
                                                         raf::ExchangeFormat(format), job_);
    window->show();
    return window;
  }

  // The folder goes with its files when this is reset, so paths made from it are good for one test
  // only.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<CardFixture> card_;
  std::unique_ptr<ScriptedPrompts> prompts_;
  // The one job init() makes on the new card. The command line reaches the same job as "#1".
  raf::FileNo job_ = 0;
};

void CoordinateTransformTest::init() {
  rafui::ForgetDialogFolders();
  dir_ = std::make_unique<QTemporaryDir>();
  card_ = std::make_unique<CardFixture>();
  prompts_ = std::make_unique<ScriptedPrompts>();
  job_ = card_->NewJob("JOB1");
}

// Taken down in the reverse of the order in init(). The windows of a test are locals and already
// destroyed here, also when a failed check returned early from the test.
void CoordinateTransformTest::cleanup() {
  prompts_.reset();
  card_.reset();
  dir_.reset();
}

// Window and command start from the same card bytes, the one on the card, the other on the copy,
// and get the same file and the same two CRSs. Comparing whole images at the end finds a
// difference in rounding or in record order as well as in the points.
void CoordinateTransformTest::LatLonGridProjectedStoresWhatRafImportStores() {
  if (!raf::geo::HaveProjections()) QSKIP("a build without projections");
  const QString file = WriteFile("gnss.csv", kLatLon);
  const QString copy = CopyOfCard("cli.RAF");
  auto window = EditWindow(file, 6);  // CSV: latitude under N, longitude under E
  PointGrid& grid = GridOf(*window);
  QCOMPARE(ShownRows(grid).value(0), QStringLiteral("P1|30.5|114.2|12.3"));
  auto* button = Control<QPushButton>(window, "TransformButton");
  QCOMPARE(button->text(), U("坐标转换"));
  // Beside the window's own buttons, which keep their places.
  QCOMPARE(Control<QPushButton>(window, "ImButton1")->geometry(), QRect(136, 592, 80, 26));
  QVERIFY(!button->geometry().intersects(Control<QPushButton>(window, "ImButton1")->geometry()));

  // The steps are given to the script before the click, because the dialog is worked while the
  // click is still running: the checks right after it already expect one handled dialog.
  DialogScript script;
  QString title;
  script.Then([&title](QWidget* dialog) {
    title = dialog->windowTitle();
    ProjectInto(dialog, QStringLiteral("EPSG:4490"), QStringLiteral("cgcs2000:gk3:114"));
  });
  button->click();
  QCOMPARE(script.handled, 1);
  QCOMPARE(script.left_open, 0);
  QCOMPARE(title, U("坐标转换"));
  const QStringList rows = ShownRows(grid);
  QCOMPARE(rows.size(), 3);
  // Latitude 30.5° lies about 3375.5 km north of the equator along the meridian, so a projected N
  // begins with 33. The grid's text would begin with 30.5 had the latitude stayed.
  QVERIFY2(rows[0].startsWith(QStringLiteral("P1|33")), qPrintable(rows[0]));
  // The height is not part of the projection and keeps the very text it had in the file.
  QVERIFY2(rows[0].endsWith(QStringLiteral("|12.3")), qPrintable(rows[0]));
  // The plot follows the grid: N of about 3.4 million metres, not 30 degrees.
  const PointPlot& plot = *Control<PointPlot>(window, "PointPlot1");
  // The plot may be brought up to date only after the event loop has run, so its points are waited
  // for and not read once.
  QTRY_COMPARE(PlotAccess::Points(plot).size(), size_t{3});
  QTRY_VERIFY(PlotAccess::Points(plot)[0].n > 3e6);
  QVERIFY(prompts_->shown.empty());  // nothing stored yet, nothing asked
  // The title says what was done, with PROJ's names of the two CRSs.
  QCOMPARE(window->windowTitle(),
           U("坐标编辑 - 读入China Geodetic Coordinate System 2000的纬度、经度，"
             "写出CGCS2000 / 3-degree Gauss-Kruger CM 114E的N、E"));

  // Only this button stores the rows. EditResult is 1 after it and 0 after the cancel button, as
  // the cancel test checks.
  Control<QPushButton>(window, "ImButton1")->click();
  QCOMPARE(window->EditResult(), 1);
  std::string err;
  QCOMPARE(Raf({"import", copy.toStdString(), "#1", "auto", file.toStdString(), "--from",
                "EPSG:4490", "--to", "cgcs2000:gk3:114"},
               &err),
           0);
  // Holds only if the card's image file is fully written by the time the click returns; the window
  // is still alive here.
  QCOMPARE(FileBytes(QString::fromStdString(card_->image.path())), FileBytes(copy));
}

// The same comparison for known points, started from the main window. Image and copy are equal
// before the window opens the image. The CRSs are spelled by name here, where the job's test uses
// an EPSG number and lower case, so both spellings go through the window and the command.
void CoordinateTransformTest::KnownPointImportProjectsThroughTheSameWindow() {
  if (!raf::geo::HaveProjections()) QSKIP("a build without projections");
  const QString file = WriteFile("gnss.csv", kLatLon);
  raf::testing::TempImage image(raf::testing::TempImage::FormattedBytes());
  const QString copy = dir_->filePath(QStringLiteral("known.RAF"));
  QVERIFY(QFile::copy(QString::fromStdString(image.path()), copy));
  ScriptedPrompts prompts;
  MainWindow w(prompts);
  w.StartUp(rafui::testing::NoCard(), QString::fromStdString(image.path()));
  prompts.files = {{file, 6}};
  DialogScript script;
  // Three steps for two windows: the edit window is met, then the dialog opened from it, then the
  // edit window once more when the dialog has closed. A step returning false leaves its window
  // open for a later step. The click is posted with a zero timer so that it runs after this step
  // has returned; clicked directly, the button would open the dialog inside the step.
  script.ThenKeep([](QWidget* edit) {
    // The known-point import's window has 坐标转换 too.
    QTimer::singleShot(0, Control<QPushButton>(edit, "TransformButton"), &QPushButton::click);
    return false;
  });
  script.ThenKeep([](QWidget* dialog) {
    ProjectInto(dialog, QStringLiteral("CGCS2000"), QStringLiteral("CGCS2000:gk3:114"));
    return true;
  });
  // The edit window again, now with projected rows. This click stores them and lets
  // ImportKnownPointsClicked return.
  script.ThenKeep([](QWidget* edit) {
    Control<QPushButton>(edit, "ImButton1")->click();
    return true;
  });
  w.ImportKnownPointsClicked();
  QCOMPARE(script.handled, 3);
  QCOMPARE(script.unexpected, 0);
  w.close();
  QCOMPARE(Raf({"import", copy.toStdString(), "--known", "auto", file.toStdString(), "--from",
                "CGCS2000", "--to", "CGCS2000:gk3:114"}),
           0);
  QCOMPARE(FileBytes(QString::fromStdString(image.path())), FileBytes(copy));
}

// The rows must be seen projected before the cancel, or the test would pass with nothing to throw
// away.
void CoordinateTransformTest::CancelOfTheEditWindowStoresNothing() {
  if (!raf::geo::HaveProjections()) QSKIP("a build without projections");
  const QString file = WriteFile("gnss.csv", kLatLon);
  const QByteArray before = FileBytes(QString::fromStdString(card_->image.path()));
  auto window = EditWindow(file, 6);
  DialogScript script;
  script.Then([](QWidget* dialog) {
    ProjectInto(dialog, QStringLiteral("EPSG:4490"), QStringLiteral("cgcs2000:gk3:114"));
  });
  Control<QPushButton>(window, "TransformButton")->click();
  QVERIFY(ShownRows(GridOf(*window)).value(0).startsWith(QStringLiteral("P1|33")));
  Control<QPushButton>(window, "ImButton2")->click();  // 取消
  QCOMPARE(window->EditResult(), 0);
  // Two checks: no record was added to the job, and no other byte of the image was written either.
  QCOMPARE(card_->area.ListRecords(job_).size(), size_t{0});
  QCOMPARE(FileBytes(QString::fromStdString(card_->image.path())), before);
}

// Needs no projections and so is not skipped in a build without them. A target is filled in first,
// to show that cancel drops a choice already made.
void CoordinateTransformTest::CancelOfTheDialogLeavesTheGrid() {
  const QString file = WriteFile("gnss.csv", kLatLon);
  auto window = EditWindow(file, 6);
  const QStringList rows = ShownRows(GridOf(*window));
  DialogScript script;
  script.Then([](QWidget* dialog) {
    Control<QComboBox>(dialog, "TargetCrs")->setCurrentText(QStringLiteral("CGCS2000:gk3:114"));
    Control<QPushButton>(dialog, "CancelButton")->click();
  });
  Control<QPushButton>(window, "TransformButton")->click();
  QCOMPARE(script.handled, 1);
  QCOMPARE(ShownRows(GridOf(*window)), rows);
}

// The button puts the target together from the source's name, the zone width and the meridian:
// "Xi'an 1980", index 0 and 111 give "Xi'an 1980:gk3:111". The dialog gets no rows, since nothing
// is applied.
void CoordinateTransformTest::CentralMeridianNamesTheZone() {
  CoordinateTransformDialog dialog(*prompts_, {});
  auto* target = Control<QComboBox>(&dialog, "TargetCrs");
  const struct {
    const char* source;
    const char* meridian;
    int width;  // 0: 3°, 1: 6°
    const char* target;
  } cases[] = {
      {"CGCS2000", "117", 0, "CGCS2000:gk3:117"},
      {"CGCS2000", "117", 1, "CGCS2000:gk6:117"},
      {"Xi'an 1980", "111", 0, "Xi'an 1980:gk3:111"},
      {"Beijing 1954", "120", 0, "Beijing 1954:gk3:120"},
  };
  for (const auto& c : cases) {
    // Leaves the loop only and does not skip the test: the check of a badly written meridian below
    // holds in either build.
    if (!raf::geo::HaveProjections()) break;
    Control<QComboBox>(&dialog, "SourceCrs")->setCurrentText(QString::fromUtf8(c.source));
    Control<QLineEdit>(&dialog, "CentralMeridian")->setText(QString::fromUtf8(c.meridian));
    Control<QComboBox>(&dialog, "ZoneWidth")->setCurrentIndex(c.width);
    Control<QPushButton>(&dialog, "MeridianButton")->click();
    QCOMPARE(target->currentText(), QString::fromUtf8(c.target));
  }
  // A reading as a floating-point number would take this for 11400000, so the text has to be
  // refused for not being whole degrees.
  Control<QLineEdit>(&dialog, "CentralMeridian")->setText(QStringLiteral("114E5"));
  Control<QPushButton>(&dialog, "MeridianButton")->click();
  QCOMPARE(Notice(&dialog), U("中央子午线应为整数度，如114。"));
}

void CoordinateTransformTest::FourParameterFitShowsResidualsAndNamesTheMovedPair() {
  const QString pairs = WriteFile("pairs.txt", CommonPoints(5));
  CoordinateTransformDialog dialog(*prompts_, {});
  dialog.show();
  Control<QTabWidget>(&dialog, "TransformPages")->setCurrentIndex(2);
  // The answer to the file question is laid ready before the click that asks it. Opening and
  // saving take their path from this same list.
  prompts_->files = {{pairs, 1}};
  Control<QPushButton>(&dialog, "LoadPairs")->click();
  auto* table = Control<QTableWidget>(&dialog, "CommonPoints");
  QCOMPARE(table->item(0, CoordinateTransformDialog::kPairName)->text(), QStringLiteral("K1"));
  // Row 15 is K16, with N 3400000 + 3 * 250. The file has 3400750.000, and the table shows it
  // without the trailing zeros.
  QCOMPARE(table->item(15, CoordinateTransformDialog::kN)->text(), QStringLiteral("3400750"));
  QCOMPARE(Control<QComboBox>(&dialog, "FitModel")->currentText(), U("四参数"));
  // There is nothing to save before a fit; the same button is checked again as enabled once the
  // fit is done.
  QVERIFY(!Control<QPushButton>(&dialog, "SaveParameters")->isEnabled());
  Control<QPushButton>(&dialog, "FitButton")->click();

  auto* parameters = Control<QTableWidget>(&dialog, "FitParameters");
  // Two shifts, the rotation and the scale, a row each, with the name in column 0 and the value in
  // column 1.
  QCOMPARE(parameters->rowCount(), 4);
  QCOMPARE(parameters->item(0, 0)->text(), U("北向平移 (m)"));
  QCOMPARE(parameters->item(2, 0)->text(), U("旋转角 (\")"));
  // Every number whole in its column: none is cut short to "33819…".
  for (int r = 0; r < 16; ++r) {
    // Relies on the columns from kPairName to kV being numbered without a break. Cells without an
    // item are passed over, and the text must be narrower than its column, not just as wide.
    for (int c = CoordinateTransformDialog::kPairName; c <= CoordinateTransformDialog::kV; ++c) {
      const QTableWidgetItem* item = table->item(r, c);
      if (item == nullptr) continue;
      QVERIFY2(table->fontMetrics().horizontalAdvance(item->text()) < table->columnWidth(c),
               qPrintable(item->text()));
    }
  }
  // 5 cm among sixteen pairs moves the parameters a little: the rotation by
  // half a second, the pair lying 150 m from the middle of the site.
  QVERIFY2(std::abs(parameters->item(2, 1)->text().toDouble() - 10) < 1,
           qPrintable(parameters->item(2, 1)->text()));
  for (int r = 0; r < 16; ++r) {
    QVERIFY(table->item(r, CoordinateTransformDialog::kV) != nullptr);
    const bool moved = r == 5;
    const double v = table->item(r, CoordinateTransformDialog::kV)->text().toDouble();
    // The fit takes up part of the 5 cm. K6 has a share of 1/16 + 38125/3050000 = 0.075 in its own
    // fitted place, the squares of its distance from the middle and of all sixteen distances, so
    // it keeps about 46 mm. No other pair gets more than a tenth of the 5 cm, 5 mm, so 4 cm and 1
    // cm part them clearly.
    QVERIFY2(moved ? v > 0.04 : v < 0.01, qPrintable(QString::number(r)));
    QCOMPARE(table->item(r, CoordinateTransformDialog::kV)->foreground().color() == Qt::red, moved);
  }
  QVERIFY(Control<QLabel>(&dialog, "FitRms")->text().contains(QStringLiteral(" m")));
  // Spread over the 28 equations left over, 32 less 4 unknowns, the residuals give about 9 mm.
  // Three times that is 27 mm, which the 46 mm of K6 passes and the 5 mm of the others do not.
  QCOMPARE(Notice(&dialog), U("残差超过3倍中误差的点：K6"));

  // 保存参数 writes the file `raf transform fit` writes of the same pairs.
  const QString saved = dir_->filePath(QStringLiteral("window.txt"));
  prompts_->files = {{saved, 1}};
  QVERIFY(Control<QPushButton>(&dialog, "SaveParameters")->isEnabled());
  Control<QPushButton>(&dialog, "SaveParameters")->click();
  const QString cli = dir_->filePath(QStringLiteral("cli.txt"));
  // No model is named to the command, so the files agree only while its default is the
  // four-parameter model the dialog starts with.
  QCOMPARE(Raf({"transform", "fit", pairs.toStdString(), "-o", cli.toStdString()}), 0);
  // Two empty results would be equal too, so the window's file is first checked to hold something.
  QVERIFY(!FileBytes(saved).isEmpty());
  QCOMPARE(FileBytes(saved), FileBytes(cli));

  // Applied, the rows move as the parameters say.
  CoordinateTransformDialog apply(*prompts_, {{"A", "3400000", "500000", "1", ""}});
  // A second dialog, which knows nothing of the fit, takes the parameters from the saved file
  // alone.
  Control<QTabWidget>(&apply, "TransformPages")->setCurrentIndex(1);
  prompts_->files = {{saved, 1}};
  Control<QPushButton>(&apply, "OpenParameters")->click();
  QVERIFY(Control<QLabel>(&apply, "ParameterText")->text().contains(U("旋转角")));
  Control<QPushButton>(&apply, "ApplyButton")->click();
  QCOMPARE(apply.result(), int(QDialog::Accepted));
  // The expected N is worked out from the true parameters, not the fitted ones. The point lies at
  // K1, where the moved pair pulls the fit by about 5 mm, well inside the 5 cm allowed.
  const double t = 10.0 / 206264.80624709636, k = 1 + 5e-6;
  const double n = 100.123 + k * (3400000 * std::cos(t) - 500000 * std::sin(t));
  QVERIFY2(std::abs(std::stod(apply.Rows()[0].n) - n) < 0.05, apply.Rows()[0].n.c_str());
  QCOMPARE(apply.Rows()[0].z, std::string("1"));  // the plane models keep Z
}

// A pure shift of 100 and 200, so 5, 5 must become 105, 205. The heading line is not counted as a
// point: four lines give three pairs. The point's empty Z stays empty and does not become a zero.
void CoordinateTransformTest::PairsPastedFromASpreadsheet() {
  QApplication::clipboard()->setText(
      QStringLiteral("点名\tN\tE\tN'\tE'\n"
                     "K1\t0\t0\t100\t200\n"
                     "K2\t10\t0\t110\t200\n"
                     "K3\t0\t10\t100\t210\n"));
  // Some platforms take the text and give nothing back. The test could then fail without the
  // dialog being at fault.
  if (QApplication::clipboard()->text().isEmpty()) QSKIP("no clipboard on this platform");
  CoordinateTransformDialog dialog(*prompts_, {{"A", "5", "5", "", ""}});
  Control<QTabWidget>(&dialog, "TransformPages")->setCurrentIndex(2);
  Control<QPushButton>(&dialog, "PastePairs")->click();
  QCOMPARE(Notice(&dialog), U("读入3个公共点。"));
  auto* table = Control<QTableWidget>(&dialog, "CommonPoints");
  QCOMPARE(table->item(2, CoordinateTransformDialog::kE2)->text(), QStringLiteral("210"));
  Control<QPushButton>(&dialog, "FitButton")->click();
  // Apply on this page uses the fit just made, with no file in between. Without the click on
  // FitButton it would only ask for common points and a fit.
  Control<QPushButton>(&dialog, "ApplyButton")->click();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(dialog.Rows()[0], (raf::PointRow{"A", "105.000", "205.000", "", ""}));
}

void CoordinateTransformTest::SevenParametersOnGeocentricPoints() {
  // Three points near 30°N 114°E as geocentric X, Y, Z, the target shifted
  // by 1, 2, 3 m.
  const QString pairs = WriteFile("xyz.txt",
                                  "S1,-2250000,5050000,3210000,-2249999,5050002,3210003\n"
                                  "S2,-2251000,5049000,3211000,-2250999,5049002,3211003\n"
                                  "S3,-2250500,5050500,3209000,-2250499,5050502,3209003\n"
                                  "S4,-2249000,5049500,3210500,-2248999,5049502,3210503\n");
  CoordinateTransformDialog dialog(*prompts_, {{"A", "-2250000", "5050000", "3210000", ""}});
  Control<QTabWidget>(&dialog, "TransformPages")->setCurrentIndex(2);
  // Index 2 is the seven-parameter model. It is chosen before the pairs are loaded, as each line
  // here has six coordinates after the name where the plane models have four.
  Control<QComboBox>(&dialog, "FitModel")->setCurrentIndex(2);
  prompts_->files = {{pairs, 1}};
  Control<QPushButton>(&dialog, "LoadPairs")->click();
  Control<QPushButton>(&dialog, "FitButton")->click();
  auto* parameters = Control<QTableWidget>(&dialog, "FitParameters");
  // Three shifts, three rotations and a scale. The four pairs give twelve equations, five more
  // than are needed.
  QCOMPARE(parameters->rowCount(), 7);
  QCOMPARE(parameters->item(0, 0)->text(), U("X平移 (m)"));
  auto* table = Control<QTableWidget>(&dialog, "CommonPoints");
  // The column that shows vN for plane coordinates changes its heading with the model.
  QCOMPARE(table->horizontalHeaderItem(CoordinateTransformDialog::kVn)->text(),
           QStringLiteral("vX"));
  // The shift is the same for all four points, so the model fits exactly and nothing is left over
  // at S4.
  QCOMPARE(table->item(3, CoordinateTransformDialog::kV)->text(), QStringLiteral("0.0000"));
  Control<QPushButton>(&dialog, "ApplyButton")->click();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  // Z moves too, by the seven-parameter model alone.
  QCOMPARE(dialog.Rows()[0],
           (raf::PointRow{"A", "-2249999.000", "5050002.000", "3210003.000", ""}));
}

// The three points are an ordinary one, one whose name is two bytes of CP936, and one with
// negative values near the origin, where a difference in how numbers are written would show.
void CoordinateTransformTest::ParameterFileInPointOutputWritesWhatExportWrites() {
  card_->AppendPoint(job_, "A1", "3400123.456", "500987.654", "12.5");
  card_->AppendPoint(job_, "\xB2\xE2", "3400200", "501000", "0");  // 测
  card_->AppendPoint(job_, "A3", "-1.5", "2.25", "-3");
  geodesy::Transform t;
  t.model = geodesy::Model::kFour;
  t.p = {-12.5, 33.125, 2.5, -7.25};
  const QString parameters =
      WriteFile("site.txt", QByteArray::fromStdString(geodesy::WriteParameterFile(t)));
  // Read before the window exists, to compare with the records after the output.
  const raf::JobPoints before = raf::ReadJobPoints(card_->area, job_);

  PointOutputWindow window(card_->card, *prompts_, job_);
  window.show();
  // The rows may arrive only after the window is shown and events have run. The job's first point
  // in the first row means that the grid is filled.
  QTRY_COMPARE(GridOf(window).Model().Cell(0, kNameColumn), QStringLiteral("A1"));
  DialogScript script;
  // Runs inside the click on TransformButton below, so the references it captures are still good.
  // The answer for the file question is set here, just before the click that asks it.
  script.Then([&](QWidget* dialog) {
    Control<QTabWidget>(dialog, "TransformPages")->setCurrentIndex(1);
    prompts_->files = {{parameters, 1}};
    Control<QPushButton>(dialog, "OpenParameters")->click();
    Control<QPushButton>(dialog, "ApplyButton")->click();
  });
  Control<QPushButton>(&window, "TransformButton")->click();
  QCOMPARE(script.handled, 1);
  // The grid must show the change before the output, or two untransformed files could not be told
  // from this success.
  QVERIFY(GridOf(window).Model().Cell(0, kNColumn) != QStringLiteral("3400123.456"));

  const QString saved = dir_->filePath(QStringLiteral("window.BDT"));
  prompts_->files = {{saved, 1}};
  Control<QPushButton>(&window, "ImButton1")->click();
  const QString cli = dir_->filePath(QStringLiteral("cli.BDT"));
  std::string err;
  // The command reads the card itself and not a copy. That gives the same output only because the
  // window transformed its own rows and left the records alone.
  QCOMPARE(Raf({"export", card_->image.path(), "#1", "1", cli.toStdString(), "--transform",
                parameters.toStdString()},
               &err),
           0);
  QVERIFY(!FileBytes(saved).isEmpty());
  QCOMPARE(FileBytes(saved), FileBytes(cli));
  // The records on the card are as they were.
  QCOMPARE(raf::ReadJobPoints(card_->area, job_).lines, before.lines);
}

// Page 0 is the projection, 1 the parameter file, 2 the fit. An empty file means that none is
// opened. On page 0 no file is read: there "x" is a mark that makes the test put a bad angle into
// the third row.
void CoordinateTransformTest::FailuresAreSaidAndLeaveTheRows_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("target");
  QTest::addColumn<QByteArray>("file");  // the parameter file, or the common points
  QTest::addColumn<QString>("said");
  // The build decides which projection rows exist: with projections each wrong entry has its own
  // message, without them a single row expects to be told so.
  const bool proj = raf::geo::HaveProjections();
  if (proj) {
    QTest::newRow("source not known")
        << 0 << "no such crs"
        << "CGCS2000:gk3:114" << QByteArray() << U("无法识别源坐标系“no such crs”");
    QTest::newRow("target not known")
        << 0 << "CGCS2000"
        << "EPSG:999999" << QByteArray() << U("无法识别目标坐标系“EPSG:999999”");
    QTest::newRow("zone out of range")
        << 0 << "CGCS2000"
        << "CGCS2000:gk3:200" << QByteArray() << U("无法识别目标坐标系");
    // Latitudes and longitudes as a target would put degrees into the N and E columns, so such a
    // CRS is refused although it is known.
    QTest::newRow("geographic target")
        << 0 << "CGCS2000"
        << "WGS 84" << QByteArray() << U("目标坐标系“WGS 84”是经纬度");
    // Q2 has the latitude 95.5, past the pole at 90. The message counts rows from 1 and gives the
    // point's name.
    QTest::newRow("a point off the earth")
        << 0 << "CGCS2000"
        << "CGCS2000:gk3:114" << QByteArray() << U("第2行（Q2）的经纬度超出地球的范围");
    QTest::newRow("a point no angle")
        << 0 << "EPSG:4490"
        << "CGCS2000:gk3:114" << QByteArray("x") << U("第3行（Q3）的N列不是经纬度");
  } else {
    QTest::newRow("no projections") << 0 << "CGCS2000"
                                    << "CGCS2000:gk3:114" << QByteArray() << U("本版本不支持投影");
  }
  QTest::newRow("no parameter file") << 1 << ""
                                     << "" << QByteArray("hello\n") << U("不是参数文件");
  QTest::newRow("no file opened") << 1 << ""
                                  << "" << QByteArray() << U("请先打开参数文件");
  // One pair gives two equations for four unknowns, and two pairs are the least that can settle
  // them.
  QTest::newRow("too few pairs") << 2 << ""
                                 << "" << QByteArray("K1,1,2,3,4\n")
                                 << U("公共点太少：四参数至少需要2个，现有1个");
  // Enough pairs by number, but with no distance between them they say nothing of rotation or
  // scale.
  QTest::newRow("pairs on one spot")
      << 2 << ""
      << "" << QByteArray("K1,1,2,3,4\nK2,1,2,3,4\n") << U("公共点无法确定参数");
  QTest::newRow("a pair no number")
      << 2 << ""
      << "" << QByteArray("K1,1,2,3,4\nK2,5,x,7,8\n") << U("第2行第3个字段“x”不是数字");
  QTest::newRow("no fit yet") << 2 << ""
                              << "" << QByteArray() << U("请先输入公共点并计算参数");
}

void CoordinateTransformTest::FailuresAreSaidAndLeaveTheRows() {
  QFETCH(int, page);
  QFETCH(QString, source);
  QFETCH(QString, target);
  QFETCH(QByteArray, file);
  QFETCH(QString, said);
  // Q2 is normally off the earth. With the mark "x" it is put right and Q3 has no angle, so that
  // Q3 is the first fault met. The rows with a wrong CRS keep the bad Q2, which means that the CRS
  // must be complained of before any point is.
  const std::vector<raf::PointRow> rows = {
      {"Q1", "30.5", "114.2", "1", ""},
      {"Q2", file == "x" ? "30.6" : "95.5", "114.2", "2", ""},
      {"Q3", file == "x" ? "x" : "30.5", "114", "3", ""},
  };
  CoordinateTransformDialog dialog(*prompts_, rows);
  dialog.show();
  Control<QTabWidget>(&dialog, "TransformPages")->setCurrentIndex(page);
  if (page == 0) {
    Control<QComboBox>(&dialog, "SourceCrs")->setCurrentText(source);
    Control<QComboBox>(&dialog, "TargetCrs")->setCurrentText(target);
  } else if (!file.isEmpty()) {
    prompts_->files = {{WriteFile("given.txt", file), 1}};
    Control<QPushButton>(&dialog, page == 1 ? "OpenParameters" : "LoadPairs")->click();
    // Only a load that reports pairs read goes on to the fit. After a failed load the notice
    // already holds the message looked for, and another click might replace it.
    if (page == 2 && Notice(&dialog).startsWith(U("读入"))) {
      Control<QPushButton>(&dialog, "FitButton")->click();
    }
  }
  // Failures of loading and fitting have been said by now. The rest appear only on Apply, which is
  // clicked just for those so that it cannot cover an earlier message.
  if (!Notice(&dialog).contains(said)) Control<QPushButton>(&dialog, "ApplyButton")->click();
  QVERIFY2(Notice(&dialog).contains(said), qPrintable(Notice(&dialog)));
  QVERIFY(dialog.isVisible());  // the dialog stays open to try again
  // Q1 could be projected by itself, yet it must be unchanged too: one bad row stops the whole
  // set, and no mixture of degrees and metres is left.
  QCOMPARE(dialog.Rows(), rows);
}

void CoordinateTransformTest::ProjectionPageFollowsTheBuild() {
  CoordinateTransformDialog dialog(*prompts_, {});
  const bool proj = raf::geo::HaveProjections();
  QCOMPARE(Control<QComboBox>(&dialog, "SourceCrs")->isEnabled(), proj);
  QCOMPARE(Control<QComboBox>(&dialog, "TargetCrs")->isEnabled(), proj);
  QCOMPARE(Control<QLabel>(&dialog, "ProjectionState")->text().contains(U("本版本不支持投影")),
           !proj);
  // The parameter file and the fit are there in either build.
  QVERIFY(Control<QPushButton>(&dialog, "OpenParameters")->isEnabled());
  QVERIFY(Control<QPushButton>(&dialog, "FitButton")->isEnabled());
  // Gathers the names on offer in the source box. The loop below asks only that certain names are
  // among them, so the list may grow without breaking the test.
  const QStringList offered = [&] {
    QStringList items;
    auto* box = Control<QComboBox>(&dialog, "SourceCrs");
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
  }();
  for (const char* name : {"CGCS2000", "Beijing 1954", "Xi'an 1980", "WGS 84", "utm:50n"}) {
    QVERIFY2(offered.contains(QString::fromUtf8(name)), name);
  }
}

// Supplies main() with a QApplication, which widgets need. The class with Q_OBJECT stands in this
// source file and not in a header, so its moc output has to be included below.
QTEST_MAIN(CoordinateTransformTest)
#include "coordinate_transform_test.moc"
