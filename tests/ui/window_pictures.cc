// raf_window_pictures OUTDIR: pictures of the windows with their plots, as
// the user guide shows them. Builds the sample card of `raf create --demo`
// in a temporary folder, opens the job viewer and the point output window
// on its first job and the coordinate edit window on that job's points
// saved as a BDT file (one N typed out of range, to show a refused row in
// red), the point output window on a dense job (3072 points on a 5 m
// grid, fitted and zoomed in), the save dialog of the point output over
// a folder of exchange files, the import's chooser on a list that reads as
// PTS and as CSV (nothing picked), and the record-area open dialog over a
// card's folder, and 坐标转换 on its fit page (twelve common points, one
// knocked 5 cm) and its projection page, and grabs each window to
// OUTDIR/NAME.png.
// Run it on the offscreen
// platform with the CJK font installed (tools/setup.sh):
//
//   QT_QPA_PLATFORM=offscreen build/bin/raf_window_pictures docs/pictures
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>
#include <cstdio>
#include <cstring>

#include "cli/demo_area.h"
#include "interchange/coordinate_file.h"
#include "records/job_record.h"
#include "records/point_line.h"
#include "store/fixed_value.h"
#include "platform/atomic_file.h"
#include "tests/support/temp_image.h"
#include "tests/ui/office_screen.h"
#include "tests/ui/scripted_prompts.h"
#include "tests/ui/window_fixture.h"
#include "ui/app/qt_translation.h"
#include "ui/actions/import_reading.h"
#include "ui/dialogs/coordinate_transform_dialog.h"
#include "ui/dialogs/dialog_folders.h"
#include "ui/dialogs/format_choice_dialog.h"
#include "ui/dialogs/qt_prompts.h"
#include "ui/windows/coordinate_edit.h"
#include "ui/windows/job_viewer.h"
#include "ui/grid/point_grid.h"
#include "ui/plot/point_plot.h"
#include "ui/windows/point_output.h"
#include "ui/widgets/ui_font.h"
#include "tests/support/stdio_area_file.h"
#include "tests/support/must_succeed.h"

using rafui::testing::GridOf;
using rafui::testing::PlotOf;

namespace {

bool Grab(QWidget& window, const QString& path) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  QApplication::processEvents();
  const bool saved = window.grab().save(path, "PNG");
  std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
  return saved;
}

// A file dialog once its folder's `rows` entries are listed (sizes, types
// and dates filled in), grabbed and closed.
bool GrabListed(QFileDialog* dialog, int rows, const QString& path) {
  auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!QTest::qWaitFor([tree, rows] { return tree->model()->rowCount(tree->rootIndex()) == rows; }, 5000)) {
    std::fprintf(stderr, "raf_window_pictures: the folder of the file dialog was not listed\n");
  }
  QTest::qWait(100);
  const bool saved = dialog->grab().save(path, "PNG");
  std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
  dialog->reject();
  return saved;
}

// The save dialog of the point output as the user meets it: a folder of the
// job's exchange files, the DXF entry picked and a name typed.
bool GrabSaveDialog(const rafui::ShownCard& card, raf::FileNo job, const QString& path) {
  QTemporaryDir folder;
  for (const char* name : {"ROAD01.BDT", "ROAD01.pts", "ROAD01.CSV", "ROAD01.DXF", "TOPO-CP.DXF",
                           "控制网.DXF"}) {
    QFile file(folder.filePath(QString::fromUtf8(name)));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QByteArray(1000 + 3000 * static_cast<int>(std::strlen(name)), ' '));
  }
  QDir(folder.path()).mkdir(QString::fromUtf8("备份"));
  rafui::RememberCoordinateFile(folder.filePath(QStringLiteral("ROAD01.BDT")));
  rafui::QtPrompts prompts;
  rafui::PointOutputWindow output(card, prompts, job);
  output.show();
  if (!QTest::qWaitForWindowExposed(&output)) return false;
  bool saved = false;
  QTimer::singleShot(0, &output, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    types->setCurrentIndex(6);
    emit types->activated(6);
    emit types->textActivated(types->currentText());
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("ROAD02"));
    saved = GrabListed(dialog, 4, path);
  });
  output.SaveAsClicked();
  return saved;
}

// The chooser as the import shows it on a tie: the job's points written
// as a list without a head line, which reads as PTS and as CSV.
class GrabbingChooser : public rafui::QtPrompts {
 public:
  explicit GrabbingChooser(QString path) : path_(std::move(path)) {}
  bool saved = false;
  int ChooseFormat(QWidget* parent, const QString& text,
                   const QList<rafui::FormatChoice>& choices) override {
    rafui::FormatChoiceDialog dialog(parent, text, choices);
    dialog.resize(900, 720);
    saved = Grab(dialog, path_);
    return -1;
  }

 private:
  QString path_;
};

bool GrabFormatChoice(raf::RecordArea& area, raf::FileNo job, const QString& path) {
  QTemporaryDir folder;
  QByteArray list;
  const raf::JobPoints points = raf::ReadJobPoints(area, job);
  for (const raf::PointLine& line : points.lines) {
    list += QByteArray::fromStdString(
        raf::TrimText(raf::PointLineName(line)) + "," + raf::TrimText(raf::PointLineN(line)) + "," +
        raf::TrimText(raf::PointLineE(line)) + "," + raf::TrimText(raf::PointLineZ(line)) + "\r\n");
  }
  const QString file = folder.filePath(QStringLiteral("B1.txt"));
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  out.write(list);
  out.close();
  GrabbingChooser prompts(path);
  rafui::ReadForImport(nullptr, prompts, file, std::nullopt, raf::TextEncoding::kRecognise);
  return prompts.saved;
}

// The record-area open dialog over a card's folder: the images are
// 记录区文件 in the type column, in either letter case.
bool GrabCardDialog(const QString& path) {
  QTemporaryDir folder;
  const std::vector<uint8_t> card = raf::testing::TempImage::FormattedBytes();
  for (const char* name : {"P1.RAF", "P2.RAF", "old.raf"}) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(reinterpret_cast<const char*>(card.data()), qsizetype(card.size()));
  }
  QDir(folder.path()).mkdir(QString::fromUtf8("备份"));
  rafui::FileDialogSpec spec;
  spec.title = QString::fromUtf8("打开全站记录区文件");
  spec.filter = QString::fromUtf8("全站记录区文件(*.RAF)|*.RAF");
  spec.directory = folder.path();
  bool saved = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog != nullptr) saved = GrabListed(dialog, 4, path);
  });
  rafui::QtPrompts prompts;
  int index = 1;
  prompts.OpenFile(nullptr, spec, index);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir screen;
  rafui::testing::UseOfficeScreen(screen);
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: raf_window_pictures OUTDIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  QApplication::setFont(rafui::UiFont());
  // Qt's own buttons and labels in Chinese, as rafdesk shows them.
  rafui::InstallQtChinese(app);

  raf::testing::TempImage image(raf::testing::TempImage::FormattedBytes());
  // The card under a session as the main window keeps it; the sample's
  // changes stay in the session's memory, which the windows read.
  rafui::testing::ShownSession shown(image.path());
  raf::RecordArea& area = shown.kept.area();
  if (rafcli::FillDemoArea(area) != raf::kDone) {
    std::fprintf(stderr, "raf_window_pictures: the sample card could not be made\n");
    return 1;
  }
  rafui::ScriptedPrompts prompts;
  const raf::FileNo job = area.JobAtPosition(0).value();
  bool ok = true;
  {
    rafui::JobViewer viewer(shown.card, prompts, job);
    ok &= Grab(viewer, out + "/job-viewer.png");
  }
  {
    rafui::PointOutputWindow output(shown.card, prompts, job);
    output.show();
    if (!QTest::qWaitForWindowExposed(&output)) return 1;
    GridOf(output).MoveCursorTo(3, 0);
    ok &= Grab(output, out + "/point-output.png");
  }
  {
    QTemporaryDir folder;
    const std::string bdt = (folder.path() + "/ROAD01.BDT").toStdString();
    const raf::JobPoints points = raf::ReadJobPoints(area, job);
    raf::ReplaceFileAtomically(bdt, raf::WriteCoordinateText(points.lines, raf::ExchangeFormat::kBdt));
    rafui::CoordinateEditWindow edit(shown.card, prompts, QString::fromStdString(bdt),
                                     raf::ExchangeFormat::kBdt, job);
    GridOf(edit).Model().SetCell(5, rafui::kNColumn, QStringLiteral("34528600.000"));
    GridOf(edit).MoveCursorTo(0, rafui::kNColumn);
    ok &= Grab(edit, out + "/coordinate-edit.png");
  }
  {
    // The densest job a file holds: 64 by 48 points 5 m apart.
    const raf::FileNo dense = area.CreateJob("DENSE").value();
    for (int i = 0; i < 3072; ++i) {
      const std::string n = std::to_string(3452000 + 5 * (i / 64)) + ".000";
      const std::string e = std::to_string(512000 + 5 * (i % 64)) + ".000";
      MustSucceed(area.AppendRecord(dense, raf::PointRecord("D" + std::to_string(i + 1), raf::ParseFixed(n),
                                                raf::ParseFixed(e), raf::ParseFixed("0"))));
    }
    if (area.RecordCount(dense) != 3072) {
      std::fprintf(stderr, "raf_window_pictures: the dense job could not be made\n");
      return 1;
    }
    rafui::PointOutputWindow output(shown.card, prompts, dense);
    output.show();
    if (!QTest::qWaitForWindowExposed(&output)) return 1;
    GridOf(output).MoveCursorTo(24 * 64 + 32, 0);
    ok &= Grab(output, out + "/plot-dense.png");
    rafui::PointPlot& plot = PlotOf(output);
    const QPointF centre(plot.width() / 2.0, plot.height() / 2.0);
    for (int notch = 0; notch < 8; ++notch) {
      QWheelEvent wheel(centre, plot.mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(&plot, &wheel);
    }
    ok &= Grab(output, out + "/plot-dense-zoomed.png");
  }
  {
    // 坐标转换's fit of a site grid onto the national grid from twelve
    // common points, one of them knocked 5 cm: its residual is marked.
    QString pairs = QStringLiteral("点名\tN\tE\tN'\tE'\n");
    for (int i = 0; i < 12; ++i) {
      const double n = 1000 + 150 * (i / 4), e = 1000 + 170 * (i % 4);
      const double moved = i == 6 ? 0.05 : 0;
      pairs += QStringLiteral("K%1\t%2\t%3\t%4\t%5\n")
                   .arg(i + 1)
                   .arg(n, 0, 'f', 3)
                   .arg(e, 0, 'f', 3)
                   .arg(3381000 + 0.99999 * n - 0.0001 * e + moved, 0, 'f', 3)
                   .arg(505000 + 0.0001 * n + 0.99999 * e, 0, 'f', 3);
    }
    QApplication::clipboard()->setText(pairs);
    const raf::JobPoints points = raf::ReadJobPoints(area, job);
    std::vector<raf::PointRow> rows;
    for (const raf::PointLine& line : points.lines) {
      const raf::PointLineFields f = raf::PointLineViews(line);
      rows.push_back({std::string(f.name), std::string(f.n), std::string(f.e), std::string(f.z),
                      std::string(f.code)});
    }
    rafui::CoordinateTransformDialog dialog(prompts, rows);
    auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("TransformPages"));
    pages->setCurrentIndex(rafui::CoordinateTransformDialog::kProjectionPage);
    ok &= Grab(dialog, out + "/coordinate-transform-projection.png");
    pages->setCurrentIndex(rafui::CoordinateTransformDialog::kFitPage);
    dialog.PastePairsClicked();
    dialog.FitClicked();
    ok &= Grab(dialog, out + "/coordinate-transform-fit.png");
  }
  ok &= GrabSaveDialog(shown.card, job, out + "/save-dialog.png");
  ok &= GrabFormatChoice(area, job, out + "/format-choice.png");
  ok &= GrabCardDialog(out + "/card-dialog.png");
  return ok ? 0 : 1;
}
