// rafdesk speaks English when asked: with the English catalogue installed
// (as rafdesk --lang en does), every window and dialog, walked through its
// common and failing paths, shows no Chinese in its caption, labels, buttons,
// tooltips, menus, tabs and table headers, nor in the questions, messages
// and notices it gives; Qt's own buttons and dialogs stay Qt's English. The
// card holds ASCII names only: names read from the card are data, not words.
// The other way round, tests/ui/chinese_voice_test.cc.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "tests/ui/card_state_walks.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/ui/window_fixture.h"
#include "ui/actions/card_notices.h"
#include "ui/actions/card_action.h"
#include "ui/app/qt_translation.h"
#include "ui/dialogs/coordinate_transform_dialog.h"
#include "ui/dialogs/file_filter.h"
#include "ui/dialogs/format_choice_dialog.h"
#include "ui/dialogs/qt_prompts.h"
#include "ui/windows/coordinate_edit.h"
#include "ui/windows/job_viewer.h"
#include "ui/windows/point_output.h"
#include "ui/widgets/shown_text.h"

using rafui::testing::DemoCard;
using rafui::testing::DialogScript;
using rafui::testing::WindowUnderTest;
using namespace rafui::testing::form1;

namespace {

// The Chinese characters and the full-width punctuation of a text.
QString ChineseIn(const QString& text) {
  QString found;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3000 && u <= 0x303f) || (u >= 0x3400 && u <= 0x9fff) ||
        (u >= 0xff00 && u <= 0xffef)) {
      found += c;
    }
  }
  return found;
}

void AddHeaders(QStringList& texts, const QAbstractItemModel* model) {
  if (model == nullptr) return;
  for (int c = 0; c < model->columnCount(); ++c) {
    texts << model->headerData(c, Qt::Horizontal).toString();
  }
}

void AddActions(QStringList& texts, const QList<QAction*>& actions) {
  for (QAction* action : actions) {
    texts << action->text() << action->toolTip();
    if (QMenu* menu = action->menu()) {
      texts << menu->title();
      AddActions(texts, menu->actions());
    }
  }
}

// Every text a window shows of its own: its caption, labels, buttons,
// tooltips, menus, tabs, the items of its choices and the headers of its
// tables and trees.
QStringList ShownTexts(QWidget* window) {
  QStringList texts{window->windowTitle(), window->toolTip()};
  AddActions(texts, window->actions());
  for (auto* label : window->findChildren<QLabel*>()) texts << label->text();
  for (auto* button : window->findChildren<QAbstractButton*>()) texts << button->text();
  for (auto* table : window->findChildren<QTableView*>()) AddHeaders(texts, table->model());
  for (auto* tree : window->findChildren<QTreeView*>()) AddHeaders(texts, tree->model());
  for (auto* tabs : window->findChildren<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i) << tabs->tabToolTip(i);
  }
  for (auto* box : window->findChildren<QComboBox*>()) {
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  }
  for (QWidget* child : window->findChildren<QWidget*>()) {
    texts << child->toolTip();
    AddActions(texts, child->actions());
  }
  texts.removeAll(QString());
  return texts;
}

void ExpectEnglish(const QStringList& texts) {
  QVERIFY(!texts.isEmpty());
  for (const QString& text : texts) QVERIFY2(ChineseIn(text).isEmpty(), qPrintable(text));
}

void ExpectEnglish(const rafui::ScriptedPrompts& prompts) {
  QVERIFY(!prompts.shown.empty());
  for (const auto& s : prompts.shown) {
    QVERIFY2(ChineseIn(s.caption).isEmpty(), qPrintable(s.kind + ": " + s.caption));
    QVERIFY2(ChineseIn(s.text).isEmpty(), qPrintable(s.kind + ": " + s.text));
  }
}

void Select(QListView* list, int row) {
  list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect);
}

// A step of a dialog script that keeps what the dialog shows and cancels it.
std::function<void(QWidget*)> KeepTextsAndCancel(QStringList& texts) {
  return [&texts](QWidget* dialog) {
    texts << ShownTexts(dialog);
    QMetaObject::invokeMethod(dialog, "reject");
  };
}

}  // namespace

class EnglishInterfaceTest : public QObject {
  Q_OBJECT
  std::unique_ptr<rafui::testing::ScopedJournalFolder> journal_;

 private slots:
  void initTestCase() { QVERIFY(rafui::InstallEnglish(*qApp)); }
  void init() { journal_ = std::make_unique<rafui::testing::ScopedJournalFolder>(); }
  void cleanup() { journal_.reset(); }

  // The check itself: Chinese and full-width punctuation are found.
  void TheScanFindsChinese() {
    const struct {
      const char* text;
      const char* found;
    } kCases[] = {
        {"Delete job ROAD01?", ""},
        {"删除工作文件ROAD01吗？", "删除工作文件吗？"},
        {"Record area: /tmp/CARD.RAF", ""},
        {"Jobs：3", "："},
        {"(*.BDT)|*.BDT", ""},
    };
    for (const auto& c : kCases) QCOMPARE(ChineseIn(QString::fromUtf8(c.text)), QString::fromUtf8(c.found));
  }

  // The catalogue is in the program and says the texts in English; the
  // notices kept as constants and the dialogs' filters are translated where
  // shown, the filters keeping their entries, patterns and suffixes.
  void TheCatalogueIsBuiltIn() {
    QCOMPARE(QCoreApplication::translate("rafui::MainWindow", "选取记录区"),
             QStringLiteral("Select Area"));
    QCOMPARE(rafui::ShownText(rafui::kCardBusyNotice),
             QStringLiteral("Another program is using the record area; wait until it finishes, "
                            "then do the action once more."));
    for (const char* filter : {rafui::kImportDialogFilter, rafui::kExportDialogFilter}) {
      const QString chinese = QString::fromUtf8(filter);
      const QString shown = rafui::ShownFilter(filter);
      QVERIFY2(ChineseIn(shown).isEmpty(), qPrintable(shown));
      QCOMPARE(shown.count(QLatin1Char('|')), chinese.count(QLatin1Char('|')));
      QCOMPARE(rafui::QtNameFilters(shown).size(), rafui::QtNameFilters(chinese).size());
      for (int i = 1; i <= rafui::QtNameFilters(chinese).size(); ++i) {
        QCOMPARE(rafui::FilterSuffix(shown, i), rafui::FilterSuffix(chinese, i));
        // Each entry still ends in its patterns, as a dialog lists it.
        QVERIFY(rafui::QtNameFilters(shown)[i - 1].endsWith(QLatin1Char(')')));
      }
    }
  }

  // The main window: its panels, tabs, links and their tooltips, the
  // context menu (journal and language), the questions of a delete, an
  // undo and a redo, a format, and the open dialog's caption and filter.
  void TheMainWindowAndItsQuestions() {
    WindowUnderTest t;
    t.Start(DemoCard());
    QStringList texts = ShownTexts(t.window.get());
    QVERIFY(texts.contains(QStringLiteral("Select Area")));
    QVERIFY(texts.contains(QStringLiteral("Known Points")));
    Select(JOBListBox(t.window), 0);
    t.prompts.answers = {true};
    t.window->DeleteJobClicked();
    texts << ShownTexts(t.window.get());  // undo's tooltip names the delete
    QVERIFY(!UndoButton(t.window)->toolTip().isEmpty());
    t.prompts.answers = {true};
    UndoButton(t.window)->click();
    t.prompts.answers = {true};
    RedoButton(t.window)->click();
    t.prompts.answers = {false};
    t.window->FormatCardClicked();
    Select(KnownCoordListBox(t.window), 0);
    t.prompts.answers = {false};
    t.window->DeleteKnownPointClicked();
    t.prompts.answers = {false};
    t.window->ClearKnownPointsClicked();
    t.prompts.answers = {false};
    t.window->ClearCodesClicked();
    t.window->SelectCardClicked();  // cancelled: only the caption and filter are seen
    ExpectEnglish(texts);
    ExpectEnglish(t.prompts);
    QVERIFY(t.prompts.Texts("ask").contains(QStringLiteral("Delete job ROAD01?")));
    QCOMPARE(t.prompts.shown.back().caption, QStringLiteral("Open Record Area File"));
  }

  // A card that another program holds, one that is write-protected, one
  // whose write fails half way and is then offered for its roll back.
  void TheCardsStatesAndFailures() {
    WindowUnderTest t;
    t.Start(DemoCard());
    rafui::testing::DeleteWhileHeld(t);  // busy, after the wait
    QVERIFY2(t.prompts.Texts("notice").contains(rafui::ShownText(rafui::kCardBusyNotice)),
             qPrintable(t.prompts.Texts("notice").join(QLatin1Char('|'))));
    ExpectEnglish(t.prompts);

    WindowUnderTest r;
    rafui::testing::DeleteOnWriteProtected(r, DemoCard());
    QVERIFY(r.prompts.Texts("notice").contains(rafui::ShownText(rafui::kCardReadOnlyNotice)));
    QVERIFY(!CardStateLabel(r.window)->text().isEmpty());
    ExpectEnglish(ShownTexts(r.window.get()));
    ExpectEnglish(r.prompts);

    WindowUnderTest f;
    rafui::testing::DeleteCutShortThenAgain(f, DemoCard());
    QVERIFY(f.prompts.Texts("notice").contains(rafui::ShownText(rafui::kTransferFailedNotice)));
    QVERIFY(f.prompts.Texts("notice").contains(rafui::ShownText(rafui::kCardInterruptedNotice)));
    ExpectEnglish(ShownTexts(f.window.get()));
    ExpectEnglish(f.prompts);
  }

  // The text dialog (new job, rename, feature code) and the coordinate
  // dialog (a known point, a point into a job), as the main window opens them.
  void TheInputDialogs() {
    WindowUnderTest t;
    t.Start(DemoCard());
    QStringList texts;
    DialogScript script;
    for (int i = 0; i < 5; ++i) script.Then(KeepTextsAndCancel(texts));
    t.window->NewJobClicked();
    Select(JOBListBox(t.window), 0);
    t.window->RenameJobClicked();
    t.window->AddCodeClicked();
    t.window->TypeKnownPointClicked();
    Select(JOBListBox(t.window), 0);
    t.window->TypePointIntoJobClicked();
    QCOMPARE(script.handled, 5);
    QCOMPARE(script.unexpected, 0);
    QVERIFY(texts.contains(QStringLiteral("New Job")));
    QVERIFY(texts.contains(QStringLiteral("Cancel")));
    ExpectEnglish(texts);
  }

  // The job viewer, its delete question and the point output window with
  // its save dialog's caption, filter and encodings.
  void TheJobViewerAndPointOutput() {
    rafui::testing::CardFixture card;
    const raf::FileNo job = card.NewJob("ROAD01");
    card.AppendPoint(job, "P1", "1", "2", "3");
    card.AppendPoint(job, "P2", "4", "5", "6");
    rafui::ScriptedPrompts prompts;
    QStringList texts;
    {
      rafui::JobViewer viewer(card.card, prompts, job);
      viewer.show();
      texts << ShownTexts(&viewer);
      prompts.answers = {false};
      viewer.DeleteRecordClicked();
    }
    {
      rafui::PointOutputWindow output(card.card, prompts, job);
      output.show();
      texts << ShownTexts(&output);
      output.SaveAsClicked();  // cancelled
    }
    QVERIFY(!prompts.dialogs.empty());
    texts << prompts.dialogs.back().encodings;
    ExpectEnglish(texts);
    ExpectEnglish(prompts);
    QVERIFY(texts.contains(QStringLiteral("Output Points")));
  }

  // The import: the coordinate edit window on a file read as CSV, its grid
  // and its refusal of a row whose coordinate is no number.
  void TheImportWindow() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("points.csv"));
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("P1,1,2,3\r\nP2,4,5,6\r\n");
    }
    raf::testing::TempImage image(DemoCard());
    rafui::ScriptedPrompts prompts;
    rafui::MainWindow w(prompts);
    w.StartUp(rafui::testing::NoCard(), QString::fromStdString(image.path()));
    QStringList texts;
    DialogScript script;
    script.Then([&texts](QWidget* edit) {
      texts << ShownTexts(edit);
      rafui::PointGridModel& model = rafui::testing::GridOf(*edit).Model();
      model.setData(model.index(0, 1), QStringLiteral("x1"), Qt::EditRole);  // N no number
      texts << model.data(model.index(0, 0), Qt::ToolTipRole).toString();
      edit->findChild<QPushButton*>(QStringLiteral("ImButton1"))->click();  // refused
      QMetaObject::invokeMethod(edit, "reject");
    });
    prompts.files = {{path, 6}};
    Select(JOBListBox(&w), 0);
    w.ImportIntoJobClicked();
    QCOMPARE(script.handled, 1);
    QVERIFY(texts.contains(QStringLiteral("Coordinate Edit")));
    ExpectEnglish(texts);
    ExpectEnglish(prompts);
  }

  // The chooser of a reading: its caption, head line, buttons and headers.
  // 坐标转换: its three pages, and the failures each says in its notice line.
  void TheTransformDialog() {
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.txt"));
    {
      QFile file(bad);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("hello\n");
    }
    rafui::ScriptedPrompts prompts;
    rafui::CoordinateTransformDialog dialog(prompts, {{"Q1", "95", "114", "1", ""}});
    QStringList texts = ShownTexts(&dialog);
    const auto notice = [&dialog] {
      return dialog.findChild<QLabel*>(QStringLiteral("TransformNotice"))->text();
    };
    const auto click = [&dialog](const char* name) {
      dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    };
    auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("TransformPages"));
    dialog.findChild<QComboBox*>(QStringLiteral("TargetCrs"))->setCurrentText("no such crs");
    click("ApplyButton");  // not known, or no projections in this build
    texts << notice();
    dialog.findChild<QComboBox*>(QStringLiteral("TargetCrs"))->setCurrentText("CGCS2000:gk3:114");
    click("ApplyButton");  // off the earth
    texts << notice();
    click("MeridianButton");  // no meridian given
    texts << notice();
    pages->setCurrentIndex(1);
    click("ApplyButton");  // no file yet
    texts << notice();
    prompts.files = {{bad, 1}};
    click("OpenParameters");  // no parameter file
    texts << notice();
    pages->setCurrentIndex(2);
    click("ApplyButton");  // nothing fitted
    texts << notice();
    click("FitButton");  // too few pairs
    texts << notice();
    auto* pairs = dialog.findChild<QTableWidget*>(QStringLiteral("CommonPoints"));
    pairs->setItem(0, 1, new QTableWidgetItem(QStringLiteral("x")));
    click("FitButton");  // no number
    texts << notice();
    texts << ShownTexts(&dialog);
    texts.removeAll(QString());
    QVERIFY(texts.size() > 20);
    ExpectEnglish(texts);
    ExpectEnglish(prompts);
  }

  void TheFormatChooser() {
    const QList<rafui::FormatChoice> choices = {
        {QStringLiteral("PTS"), QString(), {{QStringLiteral("B1"), QStringLiteral("1"),
                                             QStringLiteral("2"), QStringLiteral("3")}}},
        {QStringLiteral("CSV"), QString(), {{QStringLiteral("B1"), QStringLiteral("2"),
                                             QStringLiteral("1"), QStringLiteral("3")}}}};
    rafui::FormatChoiceDialog dialog(nullptr, QStringLiteral("points.txt"), choices);
    dialog.show();
    QStringList texts = ShownTexts(&dialog);
    dialog.Pick(1);
    texts << ShownTexts(&dialog);
    QVERIFY(texts.contains(QStringLiteral("Choose the File Format")));
    ExpectEnglish(texts);
  }

  // Qt's own texts follow: without Qt's Chinese catalogue the message box's
  // buttons and the file dialog's labels are Qt's English, and the dialog's
  // own headers and encoding row are rafdesk's English.
  void QtsOwnTextsFollow() {
    rafui::QtPrompts prompts;
    QStringList texts;
    DialogScript script;
    script.Then([&texts](QWidget* box) {
      texts << ShownTexts(box);
      QMetaObject::invokeMethod(box, "reject");
    });
    script.Then(KeepTextsAndCancel(texts));
    prompts.Ask(nullptr, QStringLiteral("Jobs"), QStringLiteral("Delete job ROAD01?"),
                rafui::PromptIcon::kQuestion);
    QTemporaryDir dir;
    rafui::FileDialogSpec spec;
    spec.title = QStringLiteral("Output Points");
    spec.filter = rafui::ShownFilter(rafui::kExportDialogFilter);
    spec.directory = dir.path();
    spec.encodings = {QStringLiteral("Code page 936"), QStringLiteral("UTF-8")};
    int encoding = 0;
    spec.encoding_index = &encoding;
    int filter_index = 1;
    prompts.SaveFile(nullptr, spec, filter_index);
    QCOMPARE(script.handled, 2);
    QVERIFY(texts.contains(QStringLiteral("&Yes")));
    QVERIFY(texts.contains(QStringLiteral("Encoding:")));
    QVERIFY(texts.contains(QStringLiteral("Name")));
    ExpectEnglish(texts);
  }

  // The setting 语言/Language on the summary panel's menu: each choice is
  // kept for the next start, and the menu says so.
  void TheLanguageSetting() {
    WindowUnderTest t;
    t.Start(DemoCard());
    auto* menu = t.window->findChild<QMenu*>(QStringLiteral("LanguageMenu"));
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->title(), QStringLiteral("Language (from the next start)"));
    QVERIFY(Panel2(t.window)->actions().contains(menu->menuAction()));
    QAction* english = menu->findChild<QAction*>(QStringLiteral("LanguageAction_en"));
    QAction* chinese = menu->findChild<QAction*>(QStringLiteral("LanguageAction_zh"));
    QVERIFY(english != nullptr && chinese != nullptr);
    QCOMPARE(chinese->text(), QStringLiteral("Chinese"));
    QCOMPARE(rafui::LanguageSetting(), rafui::Language::kChinese);  // nothing stored: Chinese
    QVERIFY(chinese->isChecked());
    english->trigger();
    QCOMPARE(rafui::LanguageSetting(), rafui::Language::kEnglish);
    QVERIFY(english->isChecked() && !chinese->isChecked());
    chinese->trigger();
    QCOMPARE(rafui::LanguageSetting(), rafui::Language::kChinese);
  }
};

QTEST_MAIN(EnglishInterfaceTest)
#include "english_interface_test.moc"
