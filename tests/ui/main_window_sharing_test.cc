// rafdesk and raf on one card: raf changes the card between two of the
// window's actions. The window's next change is never made on its old view:
// it is refused with the notice, the lists show the card as it is now (raf's
// change included), and the same change made once more goes through without
// losing raf's work. The same holds for 撤销.
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "cli/raf_command.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/actions/card_action.h"
#include "ui/windows/coordinate_edit.h"

using rafui::testing::Cancel;
using rafui::testing::Child;
using rafui::testing::DemoCard;
using rafui::testing::DialogScript;
using rafui::testing::ListLines;
using rafui::testing::TypePoint;
using rafui::testing::WindowUnderTest;
using namespace rafui::testing::form1;

namespace {

void Select(QListView* list, int row) {
  list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect);
}

// raf, in this process, as a script in a shell would run it.
int Raf(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = rafcli::RunRaf(args, out, err);
  if (code != 0) qWarning("raf: %s", err.str().c_str());
  return code;
}

bool ListHolds(const QListView* list, const QString& text) {
  for (const QString& line : ListLines(list)) {
    if (line.contains(text)) return true;
  }
  return false;
}

}  // namespace

class MainWindowSharingTest : public QObject {
  Q_OBJECT
  std::unique_ptr<rafui::testing::ScopedJournalFolder> journal_;

  // The window on the demo card; raf then adds the job OUTSIDE.
  void StartThenChangeOutside(WindowUnderTest& t) {
    t.Start(DemoCard());
    QVERIFY(!ListHolds(JOBListBox(t.window), QStringLiteral("OUTSIDE")));
    QCOMPARE(Raf({"job-new", t.image->path(), "OUTSIDE"}), 0);
  }

  // The first try was refused on the old view and the lists refreshed.
  static void ExpectRefusedAndRefreshed(WindowUnderTest& t) {
    QCOMPARE(t.prompts.Texts("notice"), QStringList{QString::fromUtf8(rafui::kCardChangedNotice)});
    QVERIFY(ListHolds(JOBListBox(t.window), QStringLiteral("OUTSIDE")));
    QCOMPARE(t.Reopened()->FindJob("OUTSIDE") != raf::kEndOfList, true);
    t.prompts.shown.clear();
  }

 private slots:
  void init() { journal_ = std::make_unique<rafui::testing::ScopedJournalFolder>(); }
  void cleanup() { journal_.reset(); }

  void DeletingAJob() {
    WindowUnderTest t;
    StartThenChangeOutside(t);
    Select(JOBListBox(t.window), 0);
    t.prompts.answers = {true};
    t.window->DelJOBButtonClick();
    ExpectRefusedAndRefreshed(t);
    QCOMPARE(t.Reopened()->JobCount(), 4);  // ROAD01 is still there

    Select(JOBListBox(t.window), 0);
    t.prompts.answers = {true};
    t.window->DelJOBButtonClick();
    QVERIFY(t.prompts.Texts("notice").isEmpty());
    const auto area = t.Reopened();
    QCOMPARE(area->JobCount(), 3);
    QCOMPARE(area->FindJob("ROAD01"), raf::kEndOfList);
    QVERIFY(area->FindJob("OUTSIDE") != raf::kEndOfList);
  }

  void TypingAPoint() {
    WindowUnderTest t;
    StartThenChangeOutside(t);
    Select(JOBListBox(t.window), 1);  // BRIDGE
    {
      DialogScript script;
      script.Then(TypePoint("1", "2", "3", "P7"));
      t.window->InputCoordToJOBButtonClick();
      QCOMPARE(script.pending(), size_t{0});
    }
    ExpectRefusedAndRefreshed(t);
    QCOMPARE(t.Reopened()->RecordCount(t.Reopened()->FindJob("BRIDGE")), 0);

    Select(JOBListBox(t.window), 1);
    {
      DialogScript script;
      script.Then(TypePoint("1", "2", "3", "P7"));
      script.Then(Cancel());
      t.window->InputCoordToJOBButtonClick();
      QCOMPARE(script.pending(), size_t{0});
    }
    QVERIFY(t.prompts.Texts("notice").isEmpty());
    const auto area = t.Reopened();
    QCOMPARE(area->RecordCount(area->FindJob("BRIDGE")), 1);
    QVERIFY(area->FindJob("OUTSIDE") != raf::kEndOfList);
  }

  void DeletingAKnownPoint() {
    WindowUnderTest t;
    StartThenChangeOutside(t);
    Select(KnownCoordListBox(t.window), 0);
    t.prompts.answers = {true};
    t.window->DelCoordButtonClick();
    ExpectRefusedAndRefreshed(t);
    QCOMPARE(t.Reopened()->RecordCount(raf::kKnownPointFile), 3);

    Select(KnownCoordListBox(t.window), 0);
    t.prompts.answers = {true};
    t.window->DelCoordButtonClick();
    QCOMPARE(t.Reopened()->RecordCount(raf::kKnownPointFile), 2);
    QVERIFY(t.Reopened()->FindJob("OUTSIDE") != raf::kEndOfList);
  }

  // The coordinate edit window stays open when its OK is refused; the next
  // OK stores the rows.
  void Importing() {
    WindowUnderTest t;
    StartThenChangeOutside(t);
    raf::testing::TempImage folder;
    const std::string pts = folder.folder().string() + "/points.pts";
    {
      FILE* f = std::fopen(pts.c_str(), "wb");
      std::fputs("A1,2.5,1.5,3,ROAD\r\nA2,5,4,6,\r\n", f);
      std::fclose(f);
    }
    Select(JOBListBox(t.window), 2);  // TOPO
    t.prompts.files = {{QString::fromStdString(pts), 2}};
    DialogScript script;
    script.Then([&t](QWidget* d) {
      QVERIFY(qobject_cast<rafui::TForm4*>(d) != nullptr);
      Child<QPushButton>(d, "ImButton1")->click();
      QCOMPARE(t.prompts.Texts("notice"),
               QStringList{QString::fromUtf8(rafui::kCardChangedNotice)});
      QVERIFY(d->isVisible());
      Child<QPushButton>(d, "ImButton1")->click();
    });
    t.window->ImportCoordButtonClick();
    QCOMPARE(script.pending(), size_t{0});
    const auto area = t.Reopened();
    QCOMPARE(area->RecordCount(area->FindJob("TOPO")), 2);
    QVERIFY(area->FindJob("OUTSIDE") != raf::kEndOfList);
    QVERIFY(ListHolds(JOBListBox(t.window), QStringLiteral("OUTSIDE")));
  }

  // 撤销 after raf changed the card: refused on the old view; the lists and
  // the link then show what the journal offers now (raf's own action, whose
  // undo takes back only it).
  void Undoing() {
    WindowUnderTest t;
    t.Start(DemoCard());
    Select(JOBListBox(t.window), 0);
    t.prompts.answers = {true};
    t.window->DelJOBButtonClick();
    QVERIFY(UndoButton(t.window)->isEnabled());
    QCOMPARE(Raf({"job-new", t.image->path(), "OUTSIDE"}), 0);

    t.prompts.answers = {true};
    UndoButton(t.window)->click();
    ExpectRefusedAndRefreshed(t);
    QCOMPARE(t.Reopened()->FindJob("ROAD01"), raf::kEndOfList);  // nothing undone
    QVERIFY2(UndoButton(t.window)->toolTip().contains(QStringLiteral("OUTSIDE")),
             qPrintable(UndoButton(t.window)->toolTip()));

    t.prompts.answers = {true};
    UndoButton(t.window)->click();  // undoes raf's job-new
    QCOMPARE(t.Reopened()->FindJob("OUTSIDE"), raf::kEndOfList);
    QVERIFY(RedoButton(t.window)->isEnabled());
    t.prompts.answers = {true};
    UndoButton(t.window)->click();  // and then the window's own delete
    QVERIFY(t.Reopened()->FindJob("ROAD01") != raf::kEndOfList);
    t.prompts.answers = {true};
    RedoButton(t.window)->click();
    QCOMPARE(t.Reopened()->FindJob("ROAD01"), raf::kEndOfList);
  }

  // The card's file replaced by another (a copy renamed over it, as some
  // tools save): the window's next change is not made on the file left
  // behind, where it would reach no card; the file now at the path is read,
  // and the change made once more lands in it.
  void AReplacedFileIsReadAgain() {
    WindowUnderTest t;
    t.Start(DemoCard());
    const std::string copy = t.image->path() + ".new";
    std::filesystem::copy_file(t.image->path(), copy);
    QCOMPARE(Raf({"job-new", copy, "OUTSIDE"}), 0);
    std::error_code renamed;
    std::filesystem::rename(copy, t.image->path(), renamed);
    // Windows refuses to replace a file that is open, as the card is.
    if (renamed) QSKIP("the card's file cannot be replaced while it is open here");
    Select(JOBListBox(t.window), 0);
    t.prompts.answers = {true};
    t.window->DelJOBButtonClick();
    ExpectRefusedAndRefreshed(t);
    Select(JOBListBox(t.window), 0);
    t.prompts.answers = {true};
    t.window->DelJOBButtonClick();
    const auto area = t.Reopened();
    QCOMPARE(area->FindJob("ROAD01"), raf::kEndOfList);
    QVERIFY(area->FindJob("OUTSIDE") != raf::kEndOfList);
  }

  // A change made while the window sits idle shows in its lists without any
  // action of its own (the window is activated again, or the watcher fires).
  void AnIdleChangeIsShown() {
    WindowUnderTest t;
    t.Start(DemoCard());
    QCOMPARE(Raf({"job-new", t.image->path(), "OUTSIDE"}), 0);
    t.window->LookForOutsideChange();
    QVERIFY(ListHolds(JOBListBox(t.window), QStringLiteral("OUTSIDE")));
    QVERIFY(t.prompts.Texts("notice").isEmpty());
  }
};

QTEST_MAIN(MainWindowSharingTest)
#include "main_window_sharing_test.moc"
