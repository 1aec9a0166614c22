// The notice (Notice) and the real prompts: the notice closes itself after
// 2000 ms or on a click on its border, and on nothing else; a question's
// default button is No.
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QTest>
#include <QTimer>

#include "tests/ui/main_window_fixture.h"
#include "ui/dialogs/notice.h"
#include "ui/dialogs/qt_prompts.h"
#include "ui/app/qt_translation.h"
#include "ui/widgets/ui_font.h"

using raf::testing::Control;
using rafui::testing::Child;
using rafui::testing::DialogScript;

class NoticeTest : public QObject {
  Q_OBJECT
 private slots:
  void Looks() {
    QWidget opener;
    QPalette palette = opener.palette();
    palette.setColor(QPalette::Window, QColor(1, 2, 3));
    opener.setPalette(palette);
    rafui::Notice notice(QString::fromUtf8("文件已满！"), &opener);
    const QLabel* text = Control<QLabel>(notice, "Label1");
    QCOMPARE(text->text(), QString::fromUtf8("文件已满！"));
    QCOMPARE(text->pos(), QPoint(30, 30));
    QCOMPARE(notice.size(), text->size() + QSize(60, 60));
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(notice.palette().color(QPalette::Window), QColor(1, 2, 3));
    QVERIFY(notice.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(Control<rafui::NoticePanel>(notice, "Panel1")->lineWidth(), 3);
    const QTimer* timer = Control<QTimer>(notice, "Timer1");
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 2000);
  }

  // Shown modally with its timer running, and closed by the timer no
  // earlier than 2000 ms after it started (nothing else closes it here; the
  // upper bound is only there to catch a notice that never closes by itself).
  void ClosesAfter2000Ms() {
    bool shown_with_timer = false;
    DialogScript script;
    script.ThenKeep([&](QWidget* d) {
      auto* notice = qobject_cast<rafui::Notice*>(d);
      shown_with_timer =
          notice != nullptr && notice->isModal() && Control<QTimer>(notice, "Timer1")->isActive();
      return false;  // the timer closes it
    });
    QElapsedTimer clock;
    clock.start();
    rafui::ShowNotice(nullptr, QString::fromUtf8("创建文件失败！"));
    const qint64 elapsed = clock.elapsed();
    QVERIFY(shown_with_timer);
    QVERIFY2(elapsed >= 1950, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < 10000, qPrintable(QString::number(elapsed)));
  }

  // The click closes the notice itself, while its timer is still running.
  void ClickOnTheBorderClosesAtOnce() {
    struct Case {
      const char* what;
      bool double_click;
    };
    for (const Case c : {Case{"click", false}, Case{"double click", true}}) {
      DialogScript script;
      bool timer_running = false;
      bool closed_by_click = false;
      script.Then([&](QWidget* d) {
        auto* notice = qobject_cast<rafui::Notice*>(d);
        timer_running = Control<QTimer>(notice, "Timer1")->isActive();
        auto* panel = Child<rafui::NoticePanel>(d, "Panel1");
        if (c.double_click) {
          QTest::mouseDClick(panel, Qt::LeftButton, {}, QPoint(5, 5));
        } else {
          QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 5));
        }
        closed_by_click = !d->isVisible();
      });
      rafui::ShowNotice(nullptr, QString::fromUtf8("有文件重名，创建文件失败！"));
      QVERIFY2(timer_running, c.what);
      QVERIFY2(closed_by_click, c.what);
      QCOMPARE(script.left_open, 0);
    }
  }

  // A click on the text, Escape, Enter and other keys leave it open; the
  // timer closes it in the end. The timer waits while the keys are tried,
  // so that a slow machine cannot close the notice before they are.
  void TextClicksAndKeysDoNotClose() {
    DialogScript script;
    bool still_open = false;
    rafui::Notice notice(QString::fromUtf8("文件已满！"), nullptr);
    Control<QTimer>(notice, "Timer1")->stop();
    script.ThenKeep([&](QWidget* d) {
      if (d != &notice) return true;  // still_open stays false
      QTest::mouseClick(Control<QLabel>(notice, "Label1"), Qt::LeftButton);
      QTest::mouseDClick(Control<QLabel>(notice, "Label1"), Qt::LeftButton);
      for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_A}) {
        QTest::keyClick(&notice, key);
      }
      still_open = notice.isVisible();
      Control<QTimer>(notice, "Timer1")->start();
      return false;  // the timer closes it
    });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(notice.exec(), int(QDialog::Accepted));
    QVERIFY(still_open);
    QVERIFY(clock.elapsed() >= 1950);
  }

  // The real prompts: No is the default button, so Enter answers No; Yes
  // must be chosen.
  void QuestionDefaultsToNo() {
    rafui::QtPrompts prompts;
    struct Case {
      const char* what;
      std::function<void(QMessageBox*)> act;
      bool answer;
    };
    const Case kCases[] = {
        {"Enter", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, false},
        {"Yes", [](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); }, true},
        {"No", [](QMessageBox* b) { b->button(QMessageBox::No)->click(); }, false},
    };
    for (const Case& c : kCases) {
      DialogScript script;
      script.Then([&](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        QCOMPARE(box->windowTitle(), QString::fromUtf8("警告"));
        QCOMPARE(box->text(), QString::fromUtf8("你确定要执行此操作吗？"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        c.act(box);
      });
      const bool answer = prompts.Ask(nullptr, QString::fromUtf8("警告"),
                                      QString::fromUtf8("你确定要执行此操作吗？"),
                                      rafui::PromptIcon::kWarning);
      QVERIFY2(answer == c.answer, c.what);
    }
  }

  void NameFilters() {
    struct Case {
      const char* filter;
      QStringList filters;
    };
    const Case kCases[] = {
        {"全站记录区文件(*.RAF)|*.RAF", {QString::fromUtf8("全站记录区文件 (*.RAF *.raf)")}},
        {"BDT(*.bdt)|*.bdt|CSV|*.CSV;*.txt",
         {QStringLiteral("BDT (*.bdt)"), QStringLiteral("CSV (*.CSV *.csv *.txt)")}},
        {"", {}},
    };
    for (const Case& c : kCases) QCOMPARE(rafui::QtNameFilters(QString::fromUtf8(c.filter)), c.filters);
  }

  // With Qt's own translation loaded, the standard buttons and the open
  // and save dialogs speak the application's language, and the file
  // dialogs start in the folder they are given.
  void StandardDialogsSpeakChinese() {
    QVERIFY2(!rafui::InstallQtChinese(*qApp).isEmpty(),
             qPrintable(rafui::QtTranslationFolders().join(", ")));
    rafui::QtPrompts prompts;
    QStringList seen;
    DialogScript script;
    script.Then([&](QWidget* d) {
      auto* box = qobject_cast<QMessageBox*>(d);
      seen << box->button(QMessageBox::Yes)->text() << box->button(QMessageBox::No)->text();
      box->button(QMessageBox::No)->click();
    });
    script.Then([&](QWidget* d) {
      auto* box = qobject_cast<QMessageBox*>(d);
      seen << box->button(QMessageBox::Ok)->text();
      box->button(QMessageBox::Ok)->click();
    });
    prompts.Ask(nullptr, QString::fromUtf8("工作文件"), QString::fromUtf8("删除工作文件ROAD01吗？"),
                rafui::PromptIcon::kQuestion);
    prompts.Message(nullptr, QString::fromUtf8("警告"), QString::fromUtf8("文件已满！"),
                    rafui::PromptIcon::kWarning);
    QCOMPARE(seen, (QStringList{QString::fromUtf8("是(&Y)"), QString::fromUtf8("否(&N)"),
                                QString::fromUtf8("确定")}));
    // The chooser's types and dates follow the default locale, Chinese
    // whatever the system's.
    QCOMPARE(QLocale().language(), QLocale::Chinese);
    const QString folder_type = QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment();
    // (Where the system has no MIME database the dialog shows no type at all.)
    if (!folder_type.isEmpty()) QCOMPARE(folder_type, QString::fromUtf8("文件夹"));

    QTemporaryDir folder;
    const QString start = QFileInfo(folder.path()).canonicalFilePath();
    struct Seen {
      QString accept, reject, look_in, folder;
    };
    auto file_step = [](Seen& out) {
      return [&out](QWidget* d) {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        QVERIFY(dialog);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        for (QAbstractButton* b : buttons->buttons()) {
          if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) out.accept = b->text();
          if (buttons->buttonRole(b) == QDialogButtonBox::RejectRole) out.reject = b->text();
        }
        out.look_in = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
        out.folder = QFileInfo(dialog->directory().absolutePath()).canonicalFilePath();
        dialog->reject();
      };
    };
    Seen open, save;
    script.Then(file_step(open));
    script.Then(file_step(save));
    rafui::FileDialogSpec spec;
    spec.filter = QStringLiteral("BDT|*.BDT");
    spec.directory = folder.path();
    int index = 1;
    QCOMPARE(prompts.OpenFile(nullptr, spec, index), QString());
    QCOMPARE(prompts.SaveFile(nullptr, spec, index), QString());
    QCOMPARE(open.accept, QString::fromUtf8("打开(&O)"));
    QCOMPARE(save.accept, QString::fromUtf8("保存(&S)"));
    for (const Seen& s : {open, save}) {
      QCOMPARE(s.reject, QString::fromUtf8("取消"));
      QCOMPARE(s.look_in, QString::fromUtf8("查找范围："));
      QCOMPARE(s.folder, start);
    }
  }

  // The lists line up by characters, a Chinese one taking two columns as
  // in code page 936: every line's width is its byte count in Latin columns.
  void ListFontKeepsChineseDoubleWidth() {
    const QFontMetricsF metrics(rafui::UiListFont());
    const qreal column = metrics.horizontalAdvance(QLatin1Char('0'));
    QVERIFY(column > 0);
    struct Case {
      const char* text;
      int columns;
    };
    const Case kCases[] = {
        {"控制1", 5}, {"K1      ", 8}, {"点号  N", 7}, {"测站点控制", 10}, {"-0.500", 6},
    };
    for (const Case& c : kCases) {
      QVERIFY2(qFuzzyCompare(metrics.horizontalAdvance(QString::fromUtf8(c.text)), c.columns * column),
               c.text);
    }
  }

  // Chinese captions need a CJK font: SimSun where it exists, else one of
  // the fallbacks, and the one picked is installed.
  void FontRendersChinese() {
    const QStringList families = rafui::UiFontFamilies();
    QVERIFY(!families.isEmpty());
    const QStringList installed = QFontDatabase::families();
    bool any_installed = false;
    for (const QString& family : families) any_installed |= installed.contains(family, Qt::CaseInsensitive);
    QVERIFY2(any_installed, qPrintable(families.join(", ")));
    QFontMetrics metrics(rafui::UiFont());
    QVERIFY(metrics.inFont(QChar(0x8BB0)));  // 记
    QCOMPARE(rafui::UiFont().pixelSize(), 16);
  }
};

QTEST_MAIN(NoticeTest)
#include "notice_test.moc"
