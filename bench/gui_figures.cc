// raf_gui_figures: the windows of rafdesk on a full card (128 jobs, 3072
// known points, 64 feature codes, every slot used), timed in-process on the
// platform Qt is given (offscreen unless QT_QPA_PLATFORM says otherwise),
// through the windows' public entry points with a scripted Prompts:
//
//   start-up        process start to the main window painted: the program
//                   runs itself with --start CARD, which does what rafdesk
//                   IMAGE does (rafdesk_main.cc) and prints the monotonic
//                   clock at the main window's first paint; the parent takes
//                   the clock just before it spawns the child
//   job viewer      ViewJobClicked on SURVEY (3072 records) to the
//                   viewer painted
//   point output    OutputPoints on POINTS (3072 points) to the window painted
//   save            "另 存 为" of those 3072 points in each format, the file
//                   replaced atomically
//   plot            the point output window's plot of those 3072 points:
//                   a wheel notch about the centre, a drag of 15 pixels and
//                   fit all, each from the event to the plot repainted, with
//                   every point in view and zoomed in, for the job's
//                   points and for a 5 m lattice of 3072 labelled points
//                   typed into the grid (the densest plot)
//   yardstick       the same for raf_gui_floor, a bare Qt Widgets window
//                   holding a tab widget and a 3000-row table view; by turns
//                   with rafdesk's start, and the median of the per-round
//                   ratios (target 1.0)
//   import          ImportIntoJobClicked into the empty job of a card with
//                   3072 free slots: to the coordinate edit window painted,
//                   then OK to the 3072 records stored and synced and the
//                   main window's lists rebuilt
//   undo, redo      UndoClicked on that import, confirmed, to the card shown
//                   again without it; RedoClicked back
//
// The job viewer, the point output, the saves and the import with its undo
// and redo run twice: with the journal folder empty and with 5000 entries
// of other cards in it (100 cards of 50 points, made by `raf point` beside
// this program, as bench/command_pairs.sh does; made once, under $TMPDIR).
//
// A window is closed (or OK pressed) from the event loop right after its
// first paint, so each figure runs from the user's click to what the user
// then sees. Peak memory is the maximum resident set size of the start-up
// child (target 40 MiB) and of this process after all of the above. Prints a Markdown
// table; every figure is checked (records stored, file written) and a
// failure ends the program with 1.
//
//   raf_gui_figures [--runs N] [--start-only]
//
// --start-only: the start-up, the yardstick and their ratio alone.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_card.h"
#include "interchange/coordinate_file.h"
#include "tests/support/plot_access.h"
#include "tests/support/window_access.h"
#include "tests/ui/scripted_prompts.h"
#include "ui/app/application.h"
#include "ui/app/qt_translation.h"
#include "ui/dialogs/qt_prompts.h"
#include "ui/grid/point_grid.h"
#include "ui/plot/point_plot.h"
#include "ui/windows/main_window.h"
#include "ui/windows/point_output.h"
#include "ui/windows/secondary_windows.h"

using rafui::PlotAccess;
using rafui::WindowAccess;

extern char** environ;

namespace rafbench {
namespace {

double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "raf_gui_figures: %s\n", what.c_str());
  std::exit(1);
}

// Runs `then` once, from the event loop, just after the first paint of a
// visible window of the class named (as moc names it, "rafui::JobViewer"): the
// whole backing store has then been painted and flushed. painted_at is the
// clock at that moment.
class FirstPaint : public QObject {
 public:
  FirstPaint(const char* window_class, std::function<void(QWidget*)> then)
      : class_(window_class), then_(std::move(then)) {
    qApp->installEventFilter(this);
  }
  ~FirstPaint() override { qApp->removeEventFilter(this); }

  double painted_at = 0;
  bool Fired() const { return fired_; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (fired_ || event->type() != QEvent::Paint || !object->isWidgetType()) return false;
    QWidget* window = static_cast<QWidget*>(object)->window();
    if (!window->inherits(class_) || !window->isVisible()) return false;
    fired_ = true;
    QTimer::singleShot(0, window, [this, window] {
      painted_at = NowMs();
      then_(window);
    });
    return false;
  }

 private:
  const char* class_;
  std::function<void(QWidget*)> then_;
  bool fired_ = false;
};

// --start CARD: rafdesk CARD, ending at the main window's first paint.
int StartUpChild(int argc, char** argv) {
  QApplication app(argc, argv);
  rafui::SetUpApplication();
  rafui::InstallLanguage(app, std::nullopt);
  rafui::QtPrompts prompts;
  rafui::MainWindow window(prompts);
  FirstPaint shown("rafui::MainWindow", [&](QWidget*) {
    std::printf("%.6f %d\n", NowMs(), WindowAccess::Mounted(window) ? 1 : 0);
    std::fflush(stdout);
    QApplication::quit();
  });
  window.StartUp({}, QString::fromLocal8Bit(argv[2]));
  window.show();
  return QApplication::exec();
}

struct Figure {
  std::string name;
  double target_ms;
  std::vector<double> ms;
  const char* unit = "ms";  // "x" for a ratio
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// One start of a program that prints the monotonic clock at its first
// paint and 1 when it showed what it should: the ms from just before the
// spawn to that paint. Its maximum resident set size goes to peak_kib.
double StartOnce(const std::vector<std::string>& argv, long& peak_kib) {
  int out[2];
  if (pipe(out) != 0) Fail("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const double start = NowMs();
  pid_t pid;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
    Fail("cannot start " + argv[0]);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char line[128] = {};
  ssize_t got = 0, n;
  while (got < static_cast<ssize_t>(sizeof line) - 1 &&
         (n = read(out[0], line + got, sizeof line - 1 - got)) > 0) {
    got += n;
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  double painted = 0;
  int shown = 0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(line, "%lf %d", &painted, &shown) != 2 || shown != 1) {
    Fail(argv[0] + " failed at start or did not show what it should");
  }
  peak_kib = std::max(peak_kib, usage.ru_maxrss);
  return painted - start;
}

// Start-up of rafdesk on the full card and of the yardstick, by turns (the
// one that goes first alternating), after two rounds to warm the caches.
// The largest maximum resident set size of rafdesk's starts goes to
// peak_kib. The third figure is the median of the per-round ratios.
std::vector<Figure> StartUp(const std::string& self, const std::string& card, int runs,
                            long& peak_kib) {
  const std::string floor =
      std::filesystem::path(self).parent_path().append("raf_gui_floor").string();
  Figure rafdesk{"start-up to the main window painted (full card)", 300, {}};
  Figure bare{"yardstick: a bare Qt window, 3000-row table view and tabs, to painted", 300, {}};
  Figure ratio{"start-up against the yardstick, median of the per-round ratios", 1.0, {}, "x"};
  long floor_kib = 0;
  for (int run = -2; run < runs; ++run) {
    double a = 0, b = 0;
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == (run % 2 == 0)) a = StartOnce({self, "--start", card}, peak_kib);
      else b = StartOnce({floor}, floor_kib);
    }
    if (run < 0) continue;
    rafdesk.ms.push_back(a);
    bare.ms.push_back(b);
    ratio.ms.push_back(a / b);
  }
  return {rafdesk, bare, ratio};
}

// A journal folder holding 5000 entries of other cards, written by raf
// itself: 100 cards, each a copy of the roomy card given 50 points in job
// EMPTY and then removed. Made once under $TMPDIR and kept (a marker file
// says it is whole).
std::string OtherCardsJournal(const std::string& self) {
  const char* tmp = std::getenv("TMPDIR");
  const std::filesystem::path folder =
      std::filesystem::path(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") / "raf_gui_other_cards";
  const std::filesystem::path marker = folder / ".made";
  if (std::filesystem::exists(marker)) return folder.string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "cards");
  const std::string raf = std::filesystem::path(self).parent_path().append("raf").string();
  const std::vector<uint8_t>& roomy = CardBytes(CardKind::kRoomy);
  const std::string env = "XDG_STATE_HOME=" + folder.string();
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string(*e).rfind("XDG_STATE_HOME=", 0) != 0) envp.push_back(*e);
  }
  envp.push_back(const_cast<char*>(env.c_str()));
  envp.push_back(nullptr);
  for (int c = 1; c <= 100; ++c) {
    const std::string card = (folder / "cards" / ("OTHER" + std::to_string(c) + ".RAF")).string();
    {
      std::ofstream out(card, std::ios::binary);
      out.write(reinterpret_cast<const char*>(roomy.data()), static_cast<std::streamsize>(roomy.size()));
      if (!out) Fail("cannot write " + card);
    }
    for (int p = 1; p <= 50; ++p) {
      const std::string name = "O" + std::to_string(p);
      const char* args[] = {raf.c_str(), "point", card.c_str(), "EMPTY", name.c_str(), "1", "2", "3", nullptr};
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
      pid_t pid;
      int status = 0;
      if (posix_spawn(&pid, raf.c_str(), &actions, nullptr, const_cast<char**>(args), envp.data()) != 0 ||
          waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Fail("raf point on " + card + " failed");
      }
      posix_spawn_file_actions_destroy(&actions);
    }
    std::filesystem::remove(card);
  }
  std::ofstream(marker.string()).put('\n');
  return folder.string();
}

// The main window's job list, by the name the window gives it.
QListView* JobList(rafui::MainWindow& main) {
  auto* list = main.findChild<QListView*>(QStringLiteral("JOBListBox"));
  if (list == nullptr) Fail("the main window has no JOBListBox");
  return list;
}

// The grid and the plot of a point window, by the names the windows give them.
rafui::PointGrid& GridOf(QWidget& window) {
  auto* grid = window.findChild<rafui::PointGrid*>(QStringLiteral("StringGrid1"));
  if (grid == nullptr) Fail("the window has no StringGrid1");
  return *grid;
}
rafui::PointPlot& PlotOf(QWidget& window) {
  auto* plot = window.findChild<rafui::PointPlot*>(QStringLiteral("PointPlot1"));
  if (plot == nullptr) Fail("the window has no PointPlot1");
  return *plot;
}

void SelectLine(QListView* list, int line) {
  list->selectionModel()->setCurrentIndex(list->model()->index(line, 0),
                                          QItemSelectionModel::ClearAndSelect);
}

// The main window on a card, mounted through the open dialog as a user
// would choose it, shown and painted.
void Choose(rafui::MainWindow& main, rafui::ScriptedPrompts& prompts, const std::string& path) {
  prompts.files.push_back({QString::fromStdString(path), 1});
  main.SelectCardClicked();
  if (!WindowAccess::Mounted(main)) Fail("the main window did not mount " + path);
  main.show();
  QApplication::processEvents();
}

Figure JobViewerFigure(rafui::MainWindow& main, int runs, const std::string& where) {
  Figure figure{"job viewer on 3072 records, click to painted" + where, 16, {}};
  for (int run = 0; run < runs; ++run) {
    SelectLine(JobList(main), WindowAccess::Area(main).PositionOfJob(kSurveyJob).value());
    FirstPaint painted("rafui::JobViewer", [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    const double start = NowMs();
    main.ViewJobClicked();
    if (!painted.Fired()) Fail("the job viewer was not shown");
    figure.ms.push_back(painted.painted_at - start);
  }
  return figure;
}

Figure PointOutput(rafui::MainWindow& main, rafui::Prompts& prompts, int runs,
                   const std::string& where) {
  Figure figure{"point output on 3072 points, click to painted" + where, 16, {}};
  for (int run = 0; run < runs; ++run) {
    FirstPaint painted("rafui::PointOutputWindow",
                       [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    const double start = NowMs();
    rafui::OutputPoints(&main, WindowAccess::Card(main), prompts, kPointsJob);
    if (!painted.Fired()) Fail("the point output window was not shown");
    figure.ms.push_back(painted.painted_at - start);
  }
  return figure;
}

std::vector<Figure> Saves(rafui::MainWindow& main, rafui::ScriptedPrompts& prompts,
                          const CardOnDisk& folder, int runs, const std::string& where) {
  rafui::PointOutputWindow window(WindowAccess::Card(main), prompts, kPointsJob, &main);
  window.show();
  QApplication::processEvents();
  std::vector<Figure> figures;
  for (int f = 1; f <= raf::kFormatCount; ++f) {
    const auto format = static_cast<raf::ExchangeFormat>(f);
    Figure figure{std::string("save of 3072 points as ") + raf::FormatName(format) + where, 16, {}};
    const std::string path = folder.File(std::string("SAVED.") + raf::FormatName(format));
    const std::string expected = CoordinateText(format);
    for (int run = 0; run < runs; ++run) {
      prompts.files.push_back({QString::fromStdString(path), f});
      const double start = NowMs();
      window.SaveAsClicked();
      figure.ms.push_back(NowMs() - start);
      if (raftest::ReadWholeFile(path) != expected) Fail("the saved " + path + " is not the export");
    }
    figures.push_back(std::move(figure));
  }
  return figures;
}

// The plot beside the grid of 3072 points: each figure from the user's
// event to the plot repainted (repaint() paints at once).
std::vector<Figure> PlotRedraws(rafui::MainWindow& main, rafui::Prompts& prompts, int runs) {
  rafui::PointOutputWindow window(WindowAccess::Card(main), prompts, kPointsJob, &main);
  window.show();
  QApplication::processEvents();
  rafui::PointPlot& plot = PlotOf(window);
  if (PlotAccess::Points(plot).size() != kFullFile) Fail("the plot does not hold 3072 points");
  const QPointF centre(plot.width() / 2.0, plot.height() / 2.0);
  auto wheel = [&](int delta) {
    QWheelEvent event(centre, plot.mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plot, &event);
  };
  auto mouse = [&](QEvent::Type type, QPointF at) {
    QMouseEvent event(type, at, plot.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&plot, &event);
  };
  QPushButton* fit = window.findChild<QPushButton*>(QStringLiteral("PlotFitButton"));
  std::vector<Figure> figures;
  // The job's points lie along a line; a lattice of 64 x 48 points 5 m
  // apart, typed into the grid, is the densest plot: fitted, every label
  // tries its four places among the dots and most find none; zoomed in,
  // a label stands at every place that has room.
  std::vector<raf::PointRow> lattice;
  for (int i = 0; i < kFullFile; ++i) {
    raf::PointRow row;
    row.name = 'L';
    row.name += std::to_string(i);
    row.n = std::to_string(1000 + 5 * (i / 64));
    row.n += ".000";
    row.e = std::to_string(5000 + 5 * (i % 64));
    row.e += ".000";
    row.z = "0.000";
    lattice.push_back(std::move(row));
  }
  struct Pass {
    bool lattice;
    int notches;
  };
  for (const Pass pass : {Pass{false, 0}, Pass{false, 8}, Pass{true, 0}, Pass{true, 3},
                          Pass{true, 8}}) {
    if (pass.lattice && PlotAccess::Points(plot).front().label != "L0") {
      GridOf(window).Model().SetRows(lattice);
      if (PlotAccess::Points(plot).size() != kFullFile) Fail("the plot does not hold the lattice");
    }
    fit->click();
    for (int i = 0; i < pass.notches; ++i) wheel(120);
    plot.repaint();
    const std::string where =
        std::string(pass.lattice ? "a 5 m lattice" : "the job") +
        (pass.notches == 0 ? ", all in view, "
                           : ", zoomed " + std::to_string(pass.notches) + " notches, ") +
        std::to_string(PlotAccess::LabelledRows(plot).size()) + " labels";
    Figure zoom{"plot of 3072 points (" + where + "): wheel notch to repainted", 16, {}};
    Figure pan{"plot of 3072 points (" + where + "): 15-pixel drag to repainted", 16, {}};
    for (int run = 0; run < runs; ++run) {
      for (int delta : {120, -120}) {
        const double start = NowMs();
        wheel(delta);
        plot.repaint();
        zoom.ms.push_back(NowMs() - start);
      }
      mouse(QEvent::MouseButtonPress, centre);
      for (double dx : {15.0, 0.0}) {
        const double start = NowMs();
        mouse(QEvent::MouseMove, centre + QPointF(dx, 0));
        plot.repaint();
        pan.ms.push_back(NowMs() - start);
      }
      mouse(QEvent::MouseButtonRelease, centre);
    }
    figures.push_back(std::move(zoom));
    figures.push_back(std::move(pan));
  }
  Figure fitted{"plot of 3072 points: fit all to repainted", 16, {}};
  for (int run = 0; run < runs; ++run) {
    wheel(480);
    const double start = NowMs();
    fit->click();
    plot.repaint();
    fitted.ms.push_back(NowMs() - start);
  }
  figures.push_back(std::move(fitted));
  return figures;
}

std::vector<Figure> Imports(rafui::MainWindow& main, rafui::ScriptedPrompts& prompts, int runs,
                            const std::string& where) {
  Figure opened{"import of 3072 points: click to coordinate edit painted" + where, 16, {}};
  Figure stored{"import of 3072 points: OK to stored, synced, lists rebuilt" + where, 16, {}};
  Figure whole{"import of 3072 points: both together" + where, 16, {}};
  Figure undone{"undo of that import: confirmed to the card shown again" + where, 16, {}};
  Figure redone{"redo of that import: confirmed to the card shown again" + where, 16, {}};
  for (int run = 0; run < runs; ++run) {
    CardOnDisk card(CardKind::kRoomy);
    Choose(main, prompts, card.path());
    SelectLine(JobList(main), WindowAccess::Area(main).PositionOfJob(kEmptyJob).value());
    const std::string file = card.File("POINTS.bdt");
    raftest::WriteWholeFile(file, CoordinateText(raf::ExchangeFormat::kBdt));
    prompts.files.push_back({QString::fromStdString(file), 1});
    FirstPaint painted("rafui::CoordinateEditWindow", [](QWidget* w) {
      w->findChild<QPushButton*>(QStringLiteral("ImButton1"))->click();
    });
    const double start = NowMs();
    main.ImportIntoJobClicked();
    const double end = NowMs();
    if (!painted.Fired() || WindowAccess::Area(main).RecordCount(kEmptyJob) != kFullFile) {
      Fail("the import did not store 3072 points");
    }
    opened.ms.push_back(painted.painted_at - start);
    stored.ms.push_back(end - painted.painted_at);
    whole.ms.push_back(end - start);
    // The question is answered yes by the script; the clock runs from the
    // click, the question's own wait left out as the user's.
    for (const bool redo : {false, true}) {
      auto* button = main.findChild<QPushButton*>(redo ? QStringLiteral("RedoButton")
                                                        : QStringLiteral("UndoButton"));
      if (button == nullptr || !button->isEnabled()) Fail("the undo or redo button is not there to press");
      prompts.answers.push_back(true);
      const double from = NowMs();
      button->click();
      const double to = NowMs();
      if (WindowAccess::Area(main).RecordCount(kEmptyJob) != (redo ? kFullFile : 0)) {
        Fail(redo ? "the redo did not bring the import back" : "the undo did not take the import back");
      }
      (redo ? redone : undone).ms.push_back(to - from);
    }
    // The card stays open in the window's session until the next Choose
    // closes it there: closing the record area behind the session's back
    // would leave the session's write-back layer freed under it.
  }
  return {opened, stored, whole, undone, redone};
}

// The actions that read or write the card, with the journal folder as it
// now is; `where` names that in each figure.
void Actions(std::vector<Figure>& figures, rafui::MainWindow& main, rafui::ScriptedPrompts& prompts,
             CardOnDisk& full, int runs, const std::string& where) {
  Choose(main, prompts, full.path());
  figures.push_back(JobViewerFigure(main, runs, where));
  figures.push_back(PointOutput(main, prompts, runs, where));
  for (Figure& f : Saves(main, prompts, full, runs, where)) figures.push_back(std::move(f));
  for (Figure& f : Imports(main, prompts, runs, where)) figures.push_back(std::move(f));
}

void Print(const std::vector<Figure>& figures, long child_kib, long self_kib) {
  std::printf("| figure | median | min | max | target | |\n");
  std::printf("|---|---:|---:|---:|---:|---|\n");
  for (const Figure& f : figures) {
    const double median = Median(f.ms);
    std::printf("| %s | %.2f %s | %.2f | %.2f | %.4g %s | %s |\n", f.name.c_str(), median, f.unit,
                *std::min_element(f.ms.begin(), f.ms.end()),
                *std::max_element(f.ms.begin(), f.ms.end()), f.target_ms, f.unit,
                median <= f.target_ms ? "met" : "missed");
  }
  struct Peak {
    const char* name;
    long kib, target_mib;
  };
  for (const Peak p : {Peak{"rafdesk started on the full card (max RSS)", child_kib, 40},
                       Peak{"this process after every figure (max RSS)", self_kib, 120}}) {
    if (p.kib == 0) continue;  // not taken (--start-only)
    std::printf("| peak memory, %s | %.1f MiB | | | %ld MiB | %s |\n", p.name, p.kib / 1024.0,
                p.target_mib, p.kib <= p.target_mib * 1024 ? "met" : "missed");
  }
}

int Figures(int argc, char** argv, int runs, bool start_only) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Each action is journaled as in use, into a temporary state folder.
  raftest::TempFolder state;
  qputenv("XDG_STATE_HOME", state.path().string().c_str());
  QApplication app(argc, argv);
  rafui::SetUpApplication();
  CardOnDisk full(CardKind::kFull);
  full.area().CloseArea();  // the main window opens the file itself

  std::vector<Figure> figures;
  long child_kib = 0;
  for (Figure& f : StartUp(argv[0], full.path(), runs, child_kib)) figures.push_back(std::move(f));
  if (start_only) {
    Print(figures, child_kib, 0);
    return 0;
  }

  rafui::ScriptedPrompts prompts;
  rafui::MainWindow main(prompts);
  Actions(figures, main, prompts, full, runs, "");
  for (Figure& f : PlotRedraws(main, prompts, runs)) figures.push_back(std::move(f));
  // The same actions with 5000 entries of other cards beside the card's own.
  const std::string crowded = OtherCardsJournal(argv[0]);
  qputenv("XDG_STATE_HOME", crowded.c_str());
  Actions(figures, main, prompts, full, runs, ", 5000 other cards' entries in the journal folder");
  if (!prompts.Texts("notice").isEmpty() || !prompts.Texts("message").isEmpty()) {
    Fail("a window showed a notice or message: " + prompts.shown.back().text.toStdString());
  }
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  Print(figures, child_kib, self.ru_maxrss);
  return 0;
}

}  // namespace
}  // namespace rafbench

int main(int argc, char** argv) {
  // A window that never paints would leave its modal loop running for ever:
  // the alarm ends the program instead (killed by SIGALRM, a failure).
  if (argc == 3 && std::string(argv[1]) == "--start") {
    alarm(30);
    return rafbench::StartUpChild(argc, argv);
  }
  alarm(1200);
  int runs = 10;
  bool start_only = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--start-only") {
      start_only = true;
    } else {
      std::fprintf(stderr, "usage: raf_gui_figures [--runs N] [--start-only]\n");
      return 2;
    }
  }
  return rafbench::Figures(argc, argv, runs, start_only);
}
