// The main window's start-up and record-area selection: the open dialog and
// its preset, the format question, the three states of the lists panel, the
// summary panel, and failed transfers of the card.
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "platform/action_journal.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/fault_area_file.h"
#include "tests/support/forget_dialog_folders.h"
#include "tests/support/window_access.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/actions/card_notices.h"
#include "ui/dialogs/dialog_folders.h"

using rafui::WindowAccess;

using rafui::MainWindow;
using rafui::testing::Child;
using rafui::testing::DemoCard;
using rafui::testing::ImageBuilder;
using rafui::testing::NoCard;
using rafui::testing::SelectedRow;
using rafui::testing::WindowUnderTest;
using namespace rafui::testing::form1;

namespace {

const QString kFormatQuestion = QString::fromUtf8(
    "选取的记录区未格式化或存在错误,需格式化后才能正常存储数据。\r\n\r\n现在格式化该记录区吗?");
// With the journal on, the question says that undo brings the data back.
const QString kFormatWarning = QString::fromUtf8(
    "格式化将删除全站记录区内全部数据。\r\n\r\n你确定要执行此操作吗？"
    "\r\n\r\n格式化只改写记录区的表格，格式化后仍可用“撤销”找回全部数据。");

QStringList Summary(const MainWindow& w) {
  return {Label5(w)->text(), Label6(w)->text(), Label7(w)->text(),
          QString::number(CGauge1(w)->value())};
}

bool PanelShown(const MainWindow& w) { return !Panel1(w)->isHidden() && Panel1(w)->isEnabled(); }

}  // namespace

class MainWindowStartTest : public QObject {
  Q_OBJECT
 private slots:
  void WindowLooks() {
    rafui::ScriptedPrompts prompts;
    MainWindow w(prompts);
    QCOMPARE(w.size(), QSize(592, 753));
    QCOMPARE(w.palette().color(QPalette::Window), QColor(209, 231, 252));
    QVERIFY(w.windowTitle().endsWith(QStringLiteral(" V1.2")));
    QCOMPARE(Panel2(w)->geometry(), QRect(16, 17, 561, 153));
    QCOMPARE(Panel1(w)->geometry(), QRect(16, 181, 561, 559));
    QCOMPARE(SelRAFButton(w)->text(), QString::fromUtf8("选取记录区"));
    QCOMPARE(FormatRAFButton(w)->text(), QString::fromUtf8("格式化记录区"));
    QVERIFY(SelRAFButton(w)->font().underline());
    QCOMPARE(SelRAFButton(w)->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(PageControl1(w)->count(), 3);
    QCOMPARE(PageControl1(w)->tabText(0), QString::fromUtf8("工作文件"));
    QCOMPARE(PageControl1(w)->tabText(1), QString::fromUtf8("已知点"));
    QCOMPARE(PageControl1(w)->tabText(2), QString::fromUtf8("特征码"));
    QCOMPARE(PageControl1(w)->currentIndex(), 0);
    QCOMPARE(WindowAccess::ImportFormatIndex(w), 1);
    struct Link {
      const char* name;
      const char* caption;
    };
    const Link kLinks[] = {
        {"ViewJOBButton", "查  阅"},       {"NewJOBButton", "新  建"},
        {"DelJOBButton", "删  除"},        {"RenameJOBButton", "改  名"},
        {"InputCoordToJOBButton", "输入坐标"}, {"ImportCoordButton", "从文件导入坐标"},
        {"InputKnownCoordButton", "输入坐标"}, {"ImportKnownCoordButton", "从文件导入"},
        {"DelCoordButton", "删  除"},      {"DelAllKnownPtButton", "清  空"},
        {"InputCodeButton", "输  入"},     {"DelCodeButton", "删  除"},
        {"ClearCodeListButton", "清  空"},
    };
    for (const Link& link : kLinks) {
      QPushButton* b = w.findChild<QPushButton*>(QString::fromLatin1(link.name));
      QVERIFY2(b != nullptr, link.name);
      QCOMPARE(b->text(), QString::fromUtf8(link.caption));
    }
    for (const char* name : {"JOBListBox", "KnownCoordListBox", "CodeListBox"}) {
      QVERIFY2(w.findChild<QListView*>(QString::fromLatin1(name)) != nullptr, name);
    }
  }

  // Cancelling the first dialog shows the window with nothing selected;
  // the format button then does nothing.
  void CancelAtStartUp() {
    rafui::ScriptedPrompts prompts;
    MainWindow w(prompts);
    w.StartUp(NoCard());
    QCOMPARE(prompts.Texts("open").size(), 1);
    const rafui::FileDialogSpec& spec = prompts.dialogs.at(0);
    QCOMPARE(spec.title, QString::fromUtf8("打开全站记录区文件"));
    QCOMPARE(spec.filter, QString::fromUtf8("全站记录区文件(*.RAF)|*.RAF"));
    QCOMPARE(spec.default_suffix, QStringLiteral("raf"));
    // No card and nothing chosen yet: the documents folder, never the
    // program's own.
    QCOMPARE(spec.directory, rafui::DocumentsFolder());
    QVERIFY(spec.directory != QCoreApplication::applicationDirPath());
    QCOMPARE(spec.file_name, QString());
    QCOMPARE(Summary(w), (QStringList{QString::fromUtf8("未选取记录区"), "0", "0", "0"}));
    QVERIFY(!PanelShown(w));
    QVERIFY(!WindowAccess::Area(w).IsOpen());
    QVERIFY(!FormatRAFButton(w)->isEnabled());  // nothing to format, and it says so
    w.FormatCardClicked();
    QCOMPARE(prompts.shown.size(), size_t{1});  // no question
  }

  // The record-area file chosen in one run: the next run, finding no card,
  // opens its dialog in that file's folder (the settings are in a folder
  // made for this run of the tests, test_settings.cc).
  void TheCardFolderOutlivesTheRun() {
    rafui::ForgetDialogFolders();
    raf::testing::TempImage image(DemoCard());
    const QString chosen = QString::fromStdString(image.path());
    {
      rafui::ScriptedPrompts prompts;
      prompts.files = {{chosen, 1}};
      MainWindow w(prompts);
      w.StartUp(NoCard());
      QVERIFY(WindowAccess::Mounted(w));
    }
    rafui::ScriptedPrompts prompts;
    MainWindow w(prompts);
    w.StartUp(NoCard());
    QCOMPARE(prompts.dialogs.at(0).directory, QFileInfo(chosen).absolutePath());
    QCOMPARE(prompts.dialogs.at(0).file_name, QString());
    rafui::ForgetDialogFolders();
  }

  // `rafdesk FILE`: the file is taken as if chosen; the dialog keeps it.
  void ArgumentIsTakenAsChosen() {
    WindowUnderTest t;
    t.Start(DemoCard());
    QVERIFY(t.prompts.Texts("open").isEmpty());
    QVERIFY(WindowAccess::Mounted(*t.window));
    QVERIFY(PanelShown(*t.window));
    const QString file = QString::fromStdString(std::filesystem::path(t.image->path()).filename().string());
    QCOMPARE(Summary(*t.window), (QStringList{file, "3", "3", "0"}));
    t.window->SelectCardClicked();  // cancelled
    QCOMPARE(t.prompts.dialogs.at(0).file_name, QString::fromStdString(t.image->path()));
    QCOMPARE(t.prompts.dialogs.at(0).directory,
             QDir::fromNativeSeparators(QString::fromStdString(
                 std::filesystem::path(t.image->path()).parent_path().string())));
    QVERIFY(WindowAccess::Mounted(*t.window));  // a cancel changes nothing
  }

  // The card scan presets folder and file name of the first dialog.
  void CardScanPresetsTheDialog() {
#ifdef Q_OS_WIN
    QSKIP("Windows finds the card by drive letter (removable_media_test), not by mount table");
#endif
    raftest::TempFolder dir;
    namespace fs = std::filesystem;
    const fs::path sys = dir.path() / "sys";
    fs::create_directories(sys / "block/sdb/sdb1");
    raftest::WriteWholeFile((sys / "block/sdb/removable").string(), "1\n");
    raftest::WriteWholeFile((sys / "block/sdb/sdb1/partition").string(), "1\n");
    const fs::path card = dir.path() / "media/CARD/RAF";
    fs::create_directories(card);
    std::string config("\x02vilpenP1      RAF\0\0\0\0", 22);
    raftest::WriteWholeFile((card / "KOLVAN.CFG").string(), config);
    raftest::WriteWholeFile((card / "P1.RAF").string(), "x");
    raftest::WriteWholeFile(dir.File("mounts"),
                            "/dev/sdb1 " + (dir.path() / "media/CARD").string() + " vfat rw 0 0\n");
    rafui::ScriptedPrompts prompts;
    MainWindow w(prompts);
    w.StartUp({raf::MediaRoots{dir.File("mounts"), sys.string()}, dir.path().string()});
    QCOMPARE(prompts.dialogs.at(0).directory, QString::fromStdString(card.string()));
    QCOMPARE(prompts.dialogs.at(0).file_name, QString::fromStdString((card / "P1.RAF").string()));
  }

  // An unformatted file: No leaves it open but unmounted; the format button
  // then formats it while the lists panel stays hidden until it is chosen
  // again.
  void UnformattedAnsweredNoThenFormatted() {
    raf::testing::TempImage image;  // all zero
    rafui::ScriptedPrompts prompts;
    MainWindow w(prompts);
    prompts.answers = {false};
    w.StartUp(NoCard(), QString::fromStdString(image.path()));
    QCOMPARE(prompts.shown.at(0).kind, QStringLiteral("ask"));
    QCOMPARE(prompts.shown.at(0).caption, QString::fromUtf8("选取记录区"));
    QCOMPARE(prompts.shown.at(0).text, kFormatQuestion);
    QVERIFY(WindowAccess::Area(w).IsOpen());
    QVERIFY(!WindowAccess::Mounted(w));
    QVERIFY(!PanelShown(w));
    QCOMPARE(image.U16At(raf::kSignatureOffset), 0);
    // The summary names the state; the format button names the file.
    QCOMPARE(CardStateLabel(w)->text(), QString::fromUtf8("记录区未格式化"));
    QVERIFY(FormatRAFButton(w)->isEnabled());

    prompts.answers = {true};
    w.FormatCardClicked();
    QCOMPARE(prompts.shown.at(1).caption, QString::fromUtf8("警告"));
    QCOMPARE(prompts.shown.at(1).text,
             kFormatWarning + QString::fromUtf8("\r\n\r\n记录区文件：") +
                 QDir::toNativeSeparators(QString::fromStdString(image.path())));
    QCOMPARE(image.U16At(raf::kSignatureOffset), raf::kSignature);
    const QString file = QString::fromStdString(std::filesystem::path(image.path()).filename().string());
    QCOMPARE(Summary(w), (QStringList{file, "0", "0", "0"}));
    QVERIFY(PanelShown(w));  // formatted: its tabs at once
    QVERIFY(CardStateLabel(w)->isHidden());

    prompts.files = {{QString::fromStdString(image.path()), 1}};
    w.SelectCardClicked();
    QCOMPARE(prompts.Texts("ask").size(), 2);  // no format question this time
    QVERIFY(PanelShown(w));
  }

  // A zeroed file chosen after a card with jobs, answered No: the summary
  // shows no count of the card before.
  void UnformattedAfterACardShowsNoCounts() {
    ImageBuilder b;
    const raf::FileNo job = b.Job("ROAD01");
    b.Job("BRIDGE");
    for (int i = 0; i < 1100; ++i) b.Point(job, "P" + std::to_string(i));
    WindowUnderTest t;
    t.Start(b.Bytes());
    QCOMPARE(Summary(*t.window).mid(1), (QStringList{"2", "0", "2"}));
    raf::testing::TempImage zeroed;
    t.prompts.files = {{QString::fromStdString(zeroed.path()), 1}};
    t.prompts.answers = {false};
    t.window->SelectCardClicked();
    QVERIFY(!WindowAccess::Mounted(*t.window));
    const QString file =
        QString::fromStdString(std::filesystem::path(zeroed.path()).filename().string());
    QCOMPARE(Summary(*t.window), (QStringList{file, "0", "0", "0"}));
  }

  // On a write-protected card every control that would change it is
  // disabled before anything is typed or chosen, its tooltip saying why;
  // looking stays. The Delete key asks nothing. Writable again, all are on.
  void WriteProtectedCardDisablesChanges() {
    const char* const kChanging[] = {
        "NewJOBButton",         "DelJOBButton",           "RenameJOBButton",
        "InputCoordToJOBButton", "ImportCoordButton",     "InputKnownCoordButton",
        "ImportKnownCoordButton", "DelCoordButton",       "DelAllKnownPtButton",
        "InputCodeButton",      "DelCodeButton",          "ClearCodeListButton",
        "FormatRAFButton"};
    WindowUnderTest t;
    raf::testing::TempImage locked(DemoCard());
    chmod(locked.path().c_str(), 0444);
    t.window = std::make_unique<MainWindow>(t.prompts);
    t.window->StartUp(NoCard(), QString::fromStdString(locked.path()));
    QVERIFY(WindowAccess::Session(*t.window).ReadOnly());
    for (const char* name : kChanging) {
      auto* button = Child<QPushButton>(t.window.get(), name);
      QVERIFY2(!button->isEnabled(), name);
      QVERIFY2(button->toolTip() == QString::fromUtf8(rafui::kCardReadOnlyTip), name);
    }
    QVERIFY(Child<QPushButton>(t.window.get(), "ViewJOBButton")->isEnabled());
    {
      // The job viewer looks, and its 删除记录 is off too.
      rafui::testing::DialogScript script;
      bool delete_enabled = true;
      QString tip;
      script.Then([&](QWidget* d) {
        auto* button = Child<QPushButton>(d, "ImButton1");
        delete_enabled = button->isEnabled();
        tip = button->toolTip();
        d->close();
      });
      t.window->ViewJobClicked();
      QCOMPARE(script.pending(), size_t{0});
      QVERIFY(!delete_enabled);
      QCOMPARE(tip, QString::fromUtf8(rafui::kCardReadOnlyTip));
    }
    JOBListBox(t.window)->selectionModel()->setCurrentIndex(
        JOBListBox(t.window)->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(JOBListBox(t.window), Qt::Key_Delete);
    QVERIFY(t.prompts.Texts("ask").isEmpty());
    QCOMPARE(t.prompts.Texts("notice"), QStringList{QString::fromUtf8(rafui::kCardReadOnlyNotice)});

    chmod(locked.path().c_str(), 0644);
    t.prompts.files = {{QString::fromStdString(locked.path()), 1}};
    t.window->SelectCardClicked();
    QVERIFY(!WindowAccess::Session(*t.window).ReadOnly());
    for (const char* name : kChanging) {
      auto* button = Child<QPushButton>(t.window.get(), name);
      QVERIFY2(button->isEnabled(), name);
      QVERIFY2(button->toolTip().isEmpty(), name);
    }
  }

  // A file named at start that cannot be opened is said so in a message
  // box, its path in the system's form; then the open dialog comes as at a
  // start without one. A file that opens centres the window on the screen.
  void StartOnAPathThatCannotBeOpened() {
    raf::testing::TempImage folder;
    struct Case {
      QString path;
      const char* reason;
    };
    const Case kCases[] = {
        {QString::fromStdString(folder.folder().string() + "/NOPE.RAF"), "找不到记录区文件："},
        {QString::fromStdString(folder.folder().string()), "无法打开记录区文件："},
    };
    for (const Case& c : kCases) {
      rafui::ScriptedPrompts prompts;
      MainWindow w(prompts);
      w.StartUp(NoCard(), c.path);
      QCOMPARE(prompts.Texts("message").size(), 1);
      const QString text = prompts.Texts("message").first();
      QVERIFY2(text.startsWith(QString::fromUtf8(c.reason)), qPrintable(text));
      QVERIFY2(text.contains(QDir::toNativeSeparators(c.path)), qPrintable(text));
      QCOMPARE(prompts.shown.back().kind, QStringLiteral("open"));  // the card search follows
      QVERIFY(!WindowAccess::Area(w).IsOpen());
    }
    WindowUnderTest t;
    t.Start(DemoCard());
    const QRect room = t.window->screen()->availableGeometry();
    QRect centred(QPoint(), t.window->size());
    centred.moveCenter(room.center());
    QCOMPARE(t.window->pos(), centred.topLeft());
  }

  void UnformattedAnsweredYes() {
    raf::testing::TempImage image;
    rafui::ScriptedPrompts prompts;
    MainWindow w(prompts);
    prompts.answers = {true};
    w.StartUp(NoCard(), QString::fromStdString(image.path()));
    QVERIFY(WindowAccess::Mounted(w));
    QVERIFY(PanelShown(w));
    QCOMPARE(image.U16At(raf::kSignatureOffset), raf::kSignature);
    QCOMPARE(image.U16At(raf::kFreeSlotCountOffset), raf::kTotalSlots);
    QCOMPARE(JOBListBox(w)->model()->rowCount(), 0);
  }

  void FormatQuestionAnsweredBothWays() {
    for (bool yes : {false, true}) {
      WindowUnderTest t;
      t.Start(DemoCard());
      const std::vector<uint8_t> before = t.image->Contents();
      t.prompts.answers = {yes};
      t.window->FormatCardClicked();
      QCOMPARE(t.prompts.Texts("ask"),
               QStringList{kFormatWarning + QString::fromUtf8("\r\n\r\n记录区文件：") +
                           QDir::toNativeSeparators(QString::fromStdString(t.image->path()))});
      if (!yes) {
        QVERIFY(t.image->Contents() == before);
        QCOMPARE(JOBListBox(t.window)->model()->rowCount(), 3);
        continue;
      }
      QCOMPARE(t.Reopened()->JobCount(), 0);
      QCOMPARE(JOBListBox(t.window)->model()->rowCount(), 0);
      QCOMPARE(KnownCoordListBox(t.window)->model()->rowCount(), 0);
      QCOMPARE(CodeListBox(t.window)->model()->rowCount(), 0);
      QCOMPARE(Label6(t.window)->text(), QStringLiteral("0"));
      QCOMPARE(Label7(t.window)->text(), QStringLiteral("0"));
      QVERIFY(PanelShown(*t.window));  // formatting leaves the panel as it was
    }
  }

  // A file that cannot be opened ends the selection without a message;
  // nothing is open and the summary keeps its texts. A write-protected one
  // is opened for reading: its lists show, the summary says so, and a change
  // is refused with the notice, nothing written.
  void UnopenableFile() {
    WindowUnderTest t;
    t.Start(DemoCard());
    const QStringList summary = Summary(*t.window);
    raf::testing::TempImage locked(DemoCard());
    t.prompts.files = {{QString::fromStdString(locked.folder().string() + "/MISSING.RAF"), 1}};
    t.window->SelectCardClicked();
    QVERIFY(!WindowAccess::Area(*t.window).IsOpen());
    QVERIFY(!PanelShown(*t.window));
    QCOMPARE(Summary(*t.window), summary);
    QVERIFY(t.prompts.Texts("ask").isEmpty());

    chmod(locked.path().c_str(), 0444);
    const std::vector<uint8_t> before = locked.Contents();
    t.prompts.files = {{QString::fromStdString(locked.path()), 1}};
    t.window->SelectCardClicked();
    QVERIFY(WindowAccess::Mounted(*t.window));
    QVERIFY(WindowAccess::Session(*t.window).ReadOnly());
    QVERIFY(CardStateLabel(t.window)->isVisibleTo(t.window.get()));
    QCOMPARE(CardStateLabel(t.window)->text(), QString::fromUtf8("存储卡处于写保护状态"));
    QCOMPARE(rafui::testing::ListLines(JOBListBox(t.window)).size(), 3);
    JOBListBox(t.window)->selectionModel()->setCurrentIndex(
        JOBListBox(t.window)->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    t.prompts.answers = {true};
    t.window->DeleteJobClicked();
    QCOMPARE(t.prompts.Texts("notice"), QStringList{QString::fromUtf8(rafui::kCardReadOnlyNotice)});
    QVERIFY(locked.Contents() == before);
    QVERIFY(!UndoButton(t.window)->isEnabled());
    chmod(locked.path().c_str(), 0644);
    QVERIFY(!std::filesystem::exists(locked.folder() / "MISSING.RAF"));
    chmod(locked.path().c_str(), 0644);
  }

  // The first selection: the current job's line, else the first, else none.
  void InitialJobSelection() {
    struct Case {
      const char* what;
      int jobs;
      int current;  // job number, -1 none
      int selected;
    };
    const Case kCases[] = {
        {"current is the second", 3, 1, 1},
        {"no current job", 3, -1, 0},
        {"current job not listed", 2, 5, -1},
        {"empty", 0, -1, -1},
    };
    for (const Case& c : kCases) {
      ImageBuilder b;
      for (int j = 0; j < c.jobs; ++j) b.Job(("J" + std::to_string(j)).c_str());
      b.CurrentJob(c.current < 0 ? raf::kEndOfList : static_cast<uint8_t>(c.current));
      WindowUnderTest t;
      t.Start(b.Bytes());
      QVERIFY2(SelectedRow(JOBListBox(t.window)) == c.selected, c.what);
      if (c.current == 1) {
        QVERIFY(JOBListBox(t.window)->model()->index(1, 0).data().toString().startsWith('*'));
      }
    }
  }

  void UsageGauge() {
    struct Case {
      int used;
      int percent;
    };
    for (const Case c : {Case{0, 0}, Case{518, 0}, Case{519, 1}, Case{25920, 50},
                         Case{51840, 100}}) {
      ImageBuilder b;
      WindowUnderTest t;
      t.image = std::make_unique<raf::testing::TempImage>(b.Bytes());
      t.image->PokeU16(raf::kFreeSlotCountOffset, static_cast<uint16_t>(raf::kTotalSlots - c.used));
      t.window = std::make_unique<MainWindow>(t.prompts);
      t.window->StartUp(NoCard(), QString::fromStdString(t.image->path()));
      QCOMPARE(CGauge1(t.window)->value(), c.percent);
      QCOMPARE(CGauge1(t.window)->text(), QString::number(c.percent) + "%");
    }
  }

  // A card whose tables disagree (as a card pulled during a write leaves
  // them) is still mounted, with one warning; a sound card gets none.
  void TablesThatDisagreeAreToldOnSelection() {
    struct Case {
      const char* what;
      bool damaged;
    };
    for (const Case c : {Case{"sound", false}, Case{"free-slot count off by one", true}}) {
      ImageBuilder b;
      b.Job("J0");
      WindowUnderTest t;
      t.image = std::make_unique<raf::testing::TempImage>(b.Bytes());
      if (c.damaged) t.image->PokeU16(raf::kFreeSlotCountOffset, raf::kTotalSlots - 1);
      const std::vector<uint8_t> before = t.image->Contents();
      t.window = std::make_unique<MainWindow>(t.prompts);
      t.window->StartUp(NoCard(), QString::fromStdString(t.image->path()));
      QVERIFY2(PanelShown(*t.window), c.what);
      // A window that is never shown is told at the next turn of the loop.
      if (c.damaged) QTRY_COMPARE(t.prompts.Texts("message").size(), 1);
      QTest::qWait(0);
      const QStringList messages = t.prompts.Texts("message");
      QVERIFY2(messages.size() == (c.damaged ? 1 : 0), c.what);
      if (c.damaged) {
        QVERIFY(messages[0].startsWith(QString::fromUtf8("记录区的表格互不一致（1 处）")));
      }
      QVERIFY2(t.image->Contents() == before, c.what);  // told, not repaired
    }
  }

  // At start the card is painted first and the tables' warning follows,
  // before anything else can be done: a press on the window that comes
  // before the warning brings the warning and does nothing else. A card
  // selected once the window is up is told at once, as the selection ends.
  void TablesThatDisagreeAreToldAfterTheFirstPaint() {
    ImageBuilder b;
    b.Job("J0");
    // A click on 删除 before the window had its turn is spent on the
    // warning; the Delete key on the job list is told the warning first,
    // then asks as it does.
    for (const bool key : {false, true}) {
      WindowUnderTest t;
      t.image = std::make_unique<raf::testing::TempImage>(b.Bytes());
      t.image->PokeU16(raf::kFreeSlotCountOffset, raf::kTotalSlots - 1);
      t.window = std::make_unique<MainWindow>(t.prompts);
      t.window->StartUp(NoCard(), QString::fromStdString(t.image->path()));
      QVERIFY(t.prompts.shown.empty());  // the selection itself told nothing yet
      t.window->show();
      QPushButton* remove = Child<QPushButton>(t.window.get(), "DelJOBButton");
      if (key) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(JOBListBox(*t.window), &press);
        QCoreApplication::sendEvent(JOBListBox(*t.window), &release);
      } else {
        const QPoint middle = remove->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, middle, remove->mapToGlobal(middle),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, middle, remove->mapToGlobal(middle),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(remove, &press);
        QCoreApplication::sendEvent(remove, &release);
      }
      QCOMPARE(t.prompts.shown.size(), size_t{key ? 2 : 1});
      QCOMPARE(t.prompts.shown[0].kind, QStringLiteral("message"));
      QVERIFY(t.prompts.shown[0].text.startsWith(QString::fromUtf8("记录区的表格互不一致（1 处）")));
      if (key) QCOMPARE(t.prompts.shown[1].kind, QStringLiteral("ask"));
      // Told once: neither the paint nor the loop tells it again, and the
      // next click is the button's.
      QVERIFY(QTest::qWaitForWindowExposed(t.window.get()));
      QTest::qWait(20);
      QCOMPARE(t.prompts.Texts("message").size(), 1);
      remove->click();
      QCOMPARE(t.prompts.Texts("ask").size(), key ? 2 : 1);
    }

    // Shown and painted, with no click: told just after the first paint.
    WindowUnderTest u;
    u.image = std::make_unique<raf::testing::TempImage>(b.Bytes());
    u.image->PokeU16(raf::kFreeSlotCountOffset, raf::kTotalSlots - 1);
    u.window = std::make_unique<MainWindow>(u.prompts);
    u.window->StartUp(NoCard(), QString::fromStdString(u.image->path()));
    QVERIFY(u.prompts.shown.empty());
    u.window->show();
    QTRY_COMPARE(u.prompts.Texts("message").size(), 1);
    QVERIFY(u.prompts.Texts("message")[0].startsWith(
        QString::fromUtf8("记录区的表格互不一致（1 处）")));

    // Selected again in the window that is up: told before the selection
    // returns.
    u.prompts.files.push_back({QString::fromStdString(u.image->path()), 1});
    u.window->SelectCardClicked();
    QCOMPARE(u.prompts.Texts("message").size(), 2);
  }

  // A list that comes back to its first line shows it, selected and in
  // view, however far it was scrolled: the card selected again, and the
  // last known point deleted (its place taken by the first line).
  void AListBackAtItsFirstLineShowsIt() {
    ImageBuilder b;
    b.Job("J0");
    for (int i = 0; i < 60; ++i) b.Point(raf::kKnownPointFile, "K" + std::to_string(i));
    WindowUnderTest t;
    t.Start(b.Bytes());
    t.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(t.window.get()));
    PageControl1(*t.window)->setCurrentIndex(1);
    QListView* known = KnownCoordListBox(*t.window);
    QTRY_VERIFY(known->verticalScrollBar()->maximum() > 0);
    for (const bool reselect : {true, false}) {
      const int last = known->model()->rowCount() - 1;
      known->setCurrentIndex(known->model()->index(last, 0));
      known->verticalScrollBar()->setValue(known->verticalScrollBar()->maximum());
      if (reselect) {
        t.prompts.files.push_back({QString::fromStdString(t.image->path()), 1});
        t.window->SelectCardClicked();
      } else {
        t.prompts.answers.push_back(true);
        t.window->DeleteKnownPointClicked();
        QCOMPARE(known->model()->rowCount(), last);
      }
      QCOMPARE(SelectedRow(known), 0);
      QTRY_COMPARE(known->verticalScrollBar()->value(), 0);
      QVERIFY(known->visualRect(known->model()->index(0, 0)).intersects(known->viewport()->rect()));
    }
  }

  // The card's hash waits for its first use: a change made at once after
  // the start, with the window shown or not, is journaled against the card
  // as it was read and leaves it as the entry says.
  void AChangeRightAfterStartIsJournaledAgainstTheCardAsRead() {
    for (const bool shown : {false, true}) {
      WindowUnderTest t;
      t.journal = std::make_unique<rafui::testing::ScopedJournalFolder>();
      const std::vector<uint8_t> bytes = DemoCard();
      t.Start(bytes);
      if (shown) {
        t.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.window.get()));
      }
      t.prompts.answers = {true};
      t.window->DeleteJobClicked();
      QCOMPARE(t.prompts.Texts("ask").size(), 1);
      const raf::JournalListing listing = raf::ActionJournal("").List(t.image->path());
      QCOMPARE(listing.entries.size(), size_t{1});
      QVERIFY(listing.entries[0].before == raf::HashImage(bytes));
      QVERIFY(listing.entries[0].after == raf::HashImage(t.image->Contents()));
      QVERIFY(t.image->Contents() != bytes);
    }
  }

  void ClosingClosesTheFile() {
    WindowUnderTest t;
    t.Start(DemoCard());
    t.window->show();
    QVERIFY(t.window->close());
    QVERIFY(!WindowAccess::Area(*t.window).IsOpen());
  }

  // Each action that changes the card ends with one sync of it, and one that
  // changes nothing (the selection of a sound card) neither writes nor
  // syncs; a failed sync or transfer is told by the notice, once.
  void EveryActionSyncsOnce() {
    WindowUnderTest t;
    const auto state = t.StartOnFaultFile(DemoCard());
    QCOMPARE(state->syncs, 0);
    QCOMPARE(state->writes, 0);
    t.prompts.answers = {true};
    t.window->DeleteJobClicked();
    QCOMPARE(state->syncs, 1);
    QVERIFY(t.prompts.Texts("notice").isEmpty());

    state->fail_sync = state->syncs + 1;
    t.prompts.answers = {true};
    t.window->DeleteJobClicked();
    QCOMPARE(t.prompts.Texts("notice"), QStringList{QString::fromUtf8(rafui::kTransferFailedNotice)});
  }

  // A write that fails during an action: the notice, then the lists show what
  // the file holds, since the tables are loaded again.
  void FailedWriteShowsWhatTheFileHolds() {
    WindowUnderTest t;
    const auto state = t.StartOnFaultFile(DemoCard());
    const QStringList before = rafui::testing::ListLines(JOBListBox(t.window));
    // Deleting a job writes the order table first: that write fails.
    state->fail_write = state->writes + 1;
    t.prompts.answers = {true};
    t.window->DeleteJobClicked();
    QCOMPARE(t.prompts.Texts("notice"), QStringList{QString::fromUtf8(rafui::kTransferFailedNotice)});
    QVERIFY(WindowAccess::Mounted(*t.window));
    QCOMPARE(rafui::testing::ListLines(JOBListBox(t.window)), before);
    QCOMPARE(WindowAccess::Area(*t.window).JobCount(), 3);  // the tables agree with the file again
    QCOMPARE(Label6(t.window)->text(), QStringLiteral("3"));

    // When the tables cannot be loaded again, nothing more is written: the
    // record area is left open but unmounted.
    state->fail_write = state->writes + 1;
    state->fail_read = 1;
    state->reads = 0;
    state->from_then_on = true;
    t.prompts.answers = {true};
    t.window->DeleteJobClicked();
    QVERIFY(!WindowAccess::Mounted(*t.window));
    QVERIFY(!PanelShown(*t.window));
  }

  // An image that cannot be read at all: the notice, nothing asked (no
  // format question for a card that was never read), nothing written.
  void UnreadableImageIsToldAndLeftAlone() {
    WindowUnderTest t;
    auto state = std::make_shared<raf::testing::FaultState>(DemoCard());
    state->fail_read = 1;
    state->from_then_on = true;
    t.window = std::make_unique<MainWindow>(
        t.prompts, MainWindow::SystemAccess{raf::testing::FaultOpener(state)});
    t.window->StartUp(NoCard(), QStringLiteral("CARD.RAF"));
    QCOMPARE(t.prompts.Texts("notice"), QStringList{QString::fromUtf8(rafui::kTransferFailedNotice)});
    QVERIFY(t.prompts.Texts("ask").isEmpty());
    QCOMPARE(state->writes, 0);
    QVERIFY(!WindowAccess::Area(*t.window).IsOpen());
  }

  // A point that does not reach the card: one notice, not two, and the
  // input stops there (each typed point is an action of its own).
  void FailedAppendIsToldOnce() {
    WindowUnderTest t;
    const auto state = t.StartOnFaultFile(DemoCard());
    state->fail_write = state->writes + 1;
    rafui::testing::DialogScript script;
    script.Then(rafui::testing::TypePoint("1", "2", "3", "X1"));
    script.Then(rafui::testing::Cancel());
    t.window->TypeKnownPointClicked();
    QCOMPARE(script.unexpected, 0);
    QCOMPARE(t.prompts.Texts("notice"), QStringList{QString::fromUtf8(rafui::kTransferFailedNotice)});
    QCOMPARE(KnownCoordListBox(t.window)->model()->rowCount(), 3);
  }
};

QTEST_MAIN(MainWindowStartTest)
#include "main_window_start_test.moc"
