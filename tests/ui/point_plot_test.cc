// The plot beside the grid and the list: coordinates to view, selection both
// ways, grid edits, label thinning, red rows, zoom, pan and fit all, and the
// point lists that have nothing to spread (empty, one point, one place) or
// too much (10 km, the range limits).
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <memory>

#include "tests/ui/scripted_prompts.h"
#include "tests/ui/window_fixture.h"
#include "ui/windows/coordinate_edit.h"
#include "ui/windows/job_viewer.h"
#include "ui/windows/point_output.h"
#include "ui/plot/point_plot.h"

using namespace rafui;
using rafui::testing::CardFixture;
using rafui::testing::KindRecord;

namespace {

QPoint Pixel(const PointPlot& plot, int row) {
  const std::optional<QPointF> at = plot.PixelOf(row);
  return at ? at->toPoint() : QPoint(-1, -1);
}

bool Inside(const PointPlot& plot, int row) {
  const std::optional<QPointF> at = plot.PixelOf(row);
  return at && at->x() >= 0 && at->x() <= plot.width() && at->y() >= 0 && at->y() <= plot.height();
}

void Wheel(PointPlot& plot, QPointF at, int degrees_times_8) {
  QWheelEvent event(at, plot.mapToGlobal(at), QPoint(), QPoint(0, degrees_times_8), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&plot, &event);
}

void Mouse(PointPlot& plot, QEvent::Type type, QPointF at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, plot.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(&plot, &event);
}

}  // namespace

class PointPlotTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void EastRightNorthUpOneScale();
  void ClickingAPointMovesTheCursorToItsRow();
  void TheCursorsRowIsHighlightedAndBroughtIntoView();
  void GridEditsShowAtOnce();
  void DenseLabelsAreThinned();
  void RowsTheImportRefusesAreRed();
  void WheelZoomsAboutTheCursorDragPansFitAllReturns();
  void PointListsHardToSpread_data();
  void PointListsHardToSpread();
  void JobViewerPlotsPointRecordsAndFollowsDeletes();

 private:
  TForm6& Output(raf::FileNo job);
  QString WriteCsv(const char* text);

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<CardFixture> card_;
  std::unique_ptr<ScriptedPrompts> prompts_;
  std::unique_ptr<QDialog> window_;
  raf::FileNo job_ = 0;
};

void PointPlotTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  card_ = std::make_unique<CardFixture>();
  prompts_ = std::make_unique<ScriptedPrompts>();
  job_ = card_->NewJob("JOB1");
  // A right angle: A, B 100 m east of it, C 50 m north of it; and S, a station.
  card_->AppendPoint(job_, "A", "1000", "2000", "0");
  card_->AppendPoint(job_, "B", "1000", "2100", "0");
  card_->AppendPoint(job_, "C", "1050", "2000", "0");
  card_->area.AppendRecord(job_, KindRecord(3, "S", "", "1025", "2050", "0"));
}

void PointPlotTest::cleanup() {
  window_.reset();
  prompts_.reset();
  card_.reset();
  dir_.reset();
}

TForm6& PointPlotTest::Output(raf::FileNo job) {
  auto* window = new TForm6(card_->area, *prompts_, job);
  window_.reset(window);
  window->show();
  [&] { QVERIFY(QTest::qWaitForWindowExposed(window)); }();
  return *window;
}

QString PointPlotTest::WriteCsv(const char* text) {
  const QString path = dir_->filePath(QStringLiteral("in.csv"));
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(text);
  return path;
}

void PointPlotTest::EastRightNorthUpOneScale() {
  TForm6& window = Output(job_);
  const PointPlot& plot = window.Plot();
  QCOMPARE(plot.Points().size(), size_t{4});
  const QPointF a = *plot.PixelOf(0), b = *plot.PixelOf(1), c = *plot.PixelOf(2);
  QVERIFY(b.x() > a.x());
  QCOMPARE(b.y(), a.y());
  QVERIFY(c.y() < a.y());
  QCOMPARE(c.x(), a.x());
  // 100 m across is twice 50 m up.
  QVERIFY(std::abs((b.x() - a.x()) - 2 * (a.y() - c.y())) < 1e-6);
  QCOMPARE(plot.Points()[3].mark, raf::PlotMark::kStation);
  QCOMPARE(plot.Points()[0].mark, raf::PlotMark::kPoint);
  // The plot stands beside the grid, which keeps its place and size.
  QVERIFY(plot.geometry().left() >= window.Grid().geometry().right());
  QCOMPARE(window.Grid().geometry(), QRect(0, 0, 592, 694));
  QVERIFY(window.findChild<QPushButton*>("PlotFitButton") != nullptr);
}

void PointPlotTest::ClickingAPointMovesTheCursorToItsRow() {
  TForm6& window = Output(job_);
  PointPlot& plot = window.Plot();
  QTest::mouseClick(&plot, Qt::LeftButton, {}, Pixel(plot, 2) + QPoint(2, 1));
  QCOMPARE(window.Grid().currentIndex().row(), 2);
  QCOMPARE(plot.HighlightedRow(), 2);
  // A click on nothing leaves the cursor where it is.
  QTest::mouseClick(&plot, Qt::LeftButton, {}, QPoint(plot.width() / 2, 5));
  QCOMPARE(window.Grid().currentIndex().row(), 2);
}

void PointPlotTest::TheCursorsRowIsHighlightedAndBroughtIntoView() {
  TForm6& window = Output(job_);
  PointPlot& plot = window.Plot();
  window.Grid().MoveCursorTo(1, 0);
  QCOMPARE(plot.HighlightedRow(), 1);
  // Zoomed in on A, B is out of sight; moving the cursor to it brings it back.
  for (int i = 0; i < 6; ++i) Wheel(plot, *plot.PixelOf(0), 120);
  QVERIFY(!Inside(plot, 1));
  window.Grid().MoveCursorTo(0, 0);
  window.Grid().MoveCursorTo(1, 0);
  QVERIFY(Inside(plot, 1));
  QCOMPARE(plot.LabelledRows().front(), 1);  // its label comes first
}

void PointPlotTest::GridEditsShowAtOnce() {
  TForm6& window = Output(job_);
  PointPlot& plot = window.Plot();
  PointGridModel& grid = window.Grid().Model();
  const QPoint before = Pixel(plot, 0);
  grid.setData(grid.index(0, kEColumn), QStringLiteral("2020"), Qt::EditRole);
  QVERIFY(Pixel(plot, 0).x() > before.x());
  grid.setData(grid.index(5, kNameColumn), QStringLiteral("NEW"), Qt::EditRole);
  grid.setData(grid.index(5, kNColumn), QStringLiteral("1010"), Qt::EditRole);
  QVERIFY(!plot.PixelOf(5));  // no E yet
  grid.setData(grid.index(5, kEColumn), QStringLiteral("2010"), Qt::EditRole);
  QVERIFY(plot.PixelOf(5));
  QCOMPARE(plot.Points().back().label, std::string("NEW"));
  grid.setData(grid.index(0, kNColumn), QString(), Qt::EditRole);
  QVERIFY(!plot.PixelOf(0));
}

void PointPlotTest::DenseLabelsAreThinned() {
  const raf::FileNo dense = card_->NewJob("DENSE");
  for (int i = 0; i < 400; ++i) {
    const std::string n = std::to_string(1000 + (i % 20) * 0.01);
    const std::string e = std::to_string(2000 + (i / 20) * 0.01);
    card_->AppendPoint(dense, "P" + std::to_string(i), n.c_str(), e.c_str(), "0");
  }
  TForm6& window = Output(dense);
  PointPlot& plot = window.Plot();
  const std::vector<int> shown = plot.LabelledRows();
  QVERIFY(!shown.empty());
  QVERIFY2(shown.size() < 100, qPrintable(QString::number(shown.size())));
  // Zoomed far in, the labels in view have room.
  window.Grid().MoveCursorTo(0, 0);
  for (int i = 0; i < 12; ++i) Wheel(plot, *plot.PixelOf(0), 120);
  const std::vector<int> near = plot.LabelledRows();
  QVERIFY(near.size() > 1);
  QCOMPARE(near.front(), 0);
  int in_view = 0;
  for (int r = 0; r < 400; ++r) in_view += Inside(plot, r) ? 1 : 0;
  QVERIFY(in_view < 400);
  QVERIFY(!plot.grab().isNull());
}

void PointPlotTest::RowsTheImportRefusesAreRed() {
  const QString path = WriteCsv("P1,1000,2000,0\r\nP2,99999999,2000,0\r\nP3,1010,+1234567.5,0\r\nP4,1005,2005,0\r\n");
  auto* window = new TForm4(card_->area, *prompts_, path, raf::ExchangeFormat::kCsv, job_);
  window_.reset(window);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  PointPlot& plot = window->Plot();
  QCOMPARE(plot.Points().size(), size_t{4});
  std::vector<bool> red;
  for (const raf::PlotPoint& p : plot.Points()) red.push_back(p.flagged);
  QCOMPARE(red, (std::vector<bool>{false, true, true, false}));
  // Found from the plot: a click on the red point puts the cursor on its row.
  QTest::mouseClick(&plot, Qt::LeftButton, {}, Pixel(plot, 1));
  QCOMPARE(window->Grid().currentIndex().row(), 1);
  // Corrected in the grid, it is no longer red.
  PointGridModel& grid = window->Grid().Model();
  grid.setData(grid.index(1, kNColumn), QStringLiteral("999.5"), Qt::EditRole);
  QCOMPARE(plot.Points()[1].flagged, false);
  QCOMPARE(plot.Points()[2].flagged, true);
}

void PointPlotTest::WheelZoomsAboutTheCursorDragPansFitAllReturns() {
  TForm6& window = Output(job_);
  PointPlot& plot = window.Plot();
  const raf::PlotView fitted = plot.View();
  QVERIFY(plot.Fitted());
  const QPointF cursor(plot.width() * 0.3, plot.height() * 0.6);
  const double e = fitted.E(cursor.x()), n = fitted.N(cursor.y());
  Wheel(plot, cursor, 240);
  QVERIFY(plot.View().scale > fitted.scale * 1.5);
  QVERIFY(std::abs(plot.View().X(e) - cursor.x()) < 1e-6);
  QVERIFY(std::abs(plot.View().Y(n) - cursor.y()) < 1e-6);
  QVERIFY(!plot.Fitted());

  const QPointF a = *plot.PixelOf(0);
  Mouse(plot, QEvent::MouseButtonPress, QPointF(100, 100));
  Mouse(plot, QEvent::MouseMove, QPointF(110, 100));
  Mouse(plot, QEvent::MouseMove, QPointF(130, 80));
  Mouse(plot, QEvent::MouseButtonRelease, QPointF(130, 80));
  QVERIFY(std::abs(plot.PixelOf(0)->x() - (a.x() + 30)) < 1e-6);
  QVERIFY(std::abs(plot.PixelOf(0)->y() - (a.y() - 20)) < 1e-6);
  // A drag that ends on a point is no click.
  QCOMPARE(window.Grid().currentIndex().row(), 0);

  // Fit all: the button, a double click on an empty place, the Home key.
  const std::vector<std::function<void()>> fit_all = {
      [&] { window.findChild<QPushButton*>("PlotFitButton")->click(); },
      [&] { QTest::mouseDClick(&plot, Qt::LeftButton, {}, QPoint(plot.width() / 2, 3)); },
      [&] {
        plot.setFocus();
        QTest::keyClick(&plot, Qt::Key_Home);
      },
  };
  for (const auto& fit : fit_all) {
    Wheel(plot, cursor, 480);
    QVERIFY(!plot.Fitted());
    fit();
    QVERIFY(plot.Fitted());
    QCOMPARE(plot.View().scale, fitted.scale);
    QVERIFY(std::abs(plot.PixelOf(1)->x() - fitted.X(2100)) < 1e-6);
  }
}

void PointPlotTest::PointListsHardToSpread_data() {
  QTest::addColumn<QStringList>("points");  // "N E" each
  QTest::newRow("empty job") << QStringList{};
  QTest::newRow("one point") << QStringList{"3452800.25 512600.5"};
  QTest::newRow("every point at one place") << QStringList{"5 5", "5 5", "5 5"};
  QTest::newRow("10 km apart") << QStringList{"3450000 500000", "3460000 510000", "3455000 500000"};
  QTest::newRow("range limits") << QStringList{"-999999.999 -999999.999", "9999999.999 9999999.999",
                                               "-999999.999 9999999.999"};
}

void PointPlotTest::PointListsHardToSpread() {
  QFETCH(QStringList, points);
  const raf::FileNo job = card_->NewJob("HARD");
  for (const QString& p : points) {
    const QStringList ne = p.split(' ');
    card_->AppendPoint(job, "P", ne[0].toLatin1().constData(), ne[1].toLatin1().constData(), "0");
  }
  TForm6& window = Output(job);
  PointPlot& plot = window.Plot();
  QCOMPARE(plot.Points().size(), size_t(points.size()));
  for (int r = 0; r < points.size(); ++r) QVERIFY2(Inside(plot, r), qPrintable(points[r]));
  if (points.size() == 1 || points.startsWith("5 5")) {
    QCOMPARE(Pixel(plot, 0), QPoint(plot.width() / 2, plot.height() / 2));
  }
  // It paints, and zooms and pans without losing the points.
  QVERIFY(!plot.grab().isNull());
  Wheel(plot, QPointF(10, 10), 1200);
  Wheel(plot, QPointF(10, 10), -2400);
  QVERIFY(std::isfinite(plot.View().scale));
  window.findChild<QPushButton*>("PlotFitButton")->click();
  for (int r = 0; r < points.size(); ++r) QVERIFY(Inside(plot, r));
}

void PointPlotTest::JobViewerPlotsPointRecordsAndFollowsDeletes() {
  auto& area = card_->area;
  const raf::FileNo job = card_->NewJob("MIXED");
  area.AppendRecord(job, KindRecord(3, "ST", "", "100", "100"));  // line 0: STN
  area.AppendRecord(job, KindRecord(1, "D1", ""));                // line 1: DIST
  area.AppendRecord(job, KindRecord(0, "C1", "", "110", "100"));  // line 2: CRD
  card_->AppendPoint(job, "\xB2\xE2", "100", "120", "0");         // line 3: PT 测
  auto* window = new TForm5(area, *prompts_, job);
  window_.reset(window);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  PointPlot& plot = window->Plot();
  std::vector<int> rows;
  for (const raf::PlotPoint& p : plot.Points()) rows.push_back(p.row);
  QCOMPARE(rows, (std::vector<int>{0, 2, 3}));
  QCOMPARE(plot.Points()[0].mark, raf::PlotMark::kStation);
  QCOMPARE(plot.Points()[2].label, std::string("\xe6\xb5\x8b"));
  QCOMPARE(plot.HighlightedRow(), 0);

  QTest::mouseClick(&plot, Qt::LeftButton, {}, Pixel(plot, 2));
  QCOMPARE(window->SelectedLine(), 2);
  QCOMPARE(plot.HighlightedRow(), 2);
  // Deleting the DIST line moves the points after it up a line.
  window->findChild<QListView*>("ListBox1")->setCurrentIndex(
      window->findChild<QListView*>("ListBox1")->model()->index(1, 0));
  prompts_->answers = {true};
  window->findChild<QPushButton*>("ImButton1")->click();
  rows.clear();
  for (const raf::PlotPoint& p : plot.Points()) rows.push_back(p.row);
  QCOMPARE(rows, (std::vector<int>{0, 1, 2}));
  QCOMPARE(plot.Points()[1].label, std::string("C1"));
}

QTEST_MAIN(PointPlotTest)
#include "point_plot_test.moc"
