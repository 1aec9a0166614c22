// raf_window_pictures OUTDIR: pictures of the windows with their plots, as
// the user guide shows them. Builds the sample card of `raf create --demo`
// in a temporary folder, opens the job viewer and the point output window
// on its first job and the coordinate edit window on that job's points
// saved as a BDT file (one N typed out of range, to show a refused row in
// red), and grabs each window to OUTDIR/NAME.png. Run it on the offscreen
// platform with the CJK font installed (tools/setup.sh):
//
//   QT_QPA_PLATFORM=offscreen build/bin/raf_window_pictures docs/pictures
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "cli/demo_area.h"
#include "interchange/coordinate_file.h"
#include "platform/atomic_file.h"
#include "tests/support/temp_image.h"
#include "tests/ui/scripted_prompts.h"
#include "ui/windows/coordinate_edit.h"
#include "ui/windows/job_viewer.h"
#include "ui/grid/point_grid.h"
#include "ui/windows/point_output.h"
#include "ui/widgets/ui_font.h"

namespace {

bool Grab(QWidget& window, const QString& path) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  QApplication::processEvents();
  const bool saved = window.grab().save(path, "PNG");
  std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: raf_window_pictures OUTDIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  QApplication::setFont(rafui::UiFont());

  raf::testing::TempImage image(raf::testing::TempImage::FormattedBytes());
  raf::RecordArea area;
  area.OpenArea(image.path());
  area.Mount();
  if (rafcli::FillDemoArea(area) != raf::kDone) {
    std::fprintf(stderr, "raf_window_pictures: the sample card could not be made\n");
    return 1;
  }
  rafui::ScriptedPrompts prompts;
  const raf::FileNo job = area.JobAtPosition(0);
  bool ok = true;
  {
    rafui::TForm5 viewer(area, prompts, job);
    ok &= Grab(viewer, out + "/job-viewer.png");
  }
  {
    rafui::TForm6 output(area, prompts, job);
    output.show();
    if (!QTest::qWaitForWindowExposed(&output)) return 1;
    output.Grid().MoveCursorTo(3, 0);
    ok &= Grab(output, out + "/point-output.png");
  }
  {
    QTemporaryDir folder;
    const std::string bdt = (folder.path() + "/ROAD01.BDT").toStdString();
    const raf::JobPoints points = raf::ReadJobPoints(area, job);
    raf::ReplaceFileAtomically(bdt, raf::WriteCoordinateText(points.lines, raf::ExchangeFormat::kBdt));
    rafui::TForm4 edit(area, prompts, QString::fromStdString(bdt), raf::ExchangeFormat::kBdt, job);
    edit.Grid().Model().SetCell(5, rafui::kNColumn, QStringLiteral("34528600.000"));
    edit.Grid().MoveCursorTo(0, rafui::kNColumn);
    ok &= Grab(edit, out + "/coordinate-edit.png");
  }
  return ok ? 0 : 1;
}
