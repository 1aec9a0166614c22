// The text dialog (TextDialog) and the coordinate dialog (CoordinateDialog), driven with
// real keys and clicks while they run modally.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "tests/ui/main_window_fixture.h"
#include "ui/dialogs/input_coordinate_dialog.h"
#include "ui/dialogs/input_text_dialog.h"
#include "ui/grid/point_grid_rules.h"

using rafui::testing::Child;
using rafui::testing::Click;
using rafui::testing::DialogScript;
using rafui::testing::Type;

namespace {

QLineEdit* Edit(QWidget* d, const char* name) { return Child<QLineEdit>(d, name); }

// Runs InputText on `start` with the script's steps; the result and text.
struct TextRun {
  int result;
  std::string text;
};
TextRun RunText(std::string start = {}, int maximum = 8) {
  const int result = rafui::InputText(nullptr, QString::fromUtf8("新建工作文件"),
                                      QString::fromUtf8("输入文件名："), start, maximum);
  return {result, start};
}

struct PointRun {
  int result;
  std::string name;
  raf::FixedValue n, e, z;
};
rafui::ScriptedPrompts no_prompts;
PointRun RunPoint(std::string name = "P1", bool preset = false,
                  raf::FixedValue start = {7, 250},
                  rafui::Prompts& prompts = no_prompts) {
  raf::Point point{std::move(name), "", start, start, start};
  const int result =
      rafui::InputCoordinate(nullptr, prompts, QString::fromUtf8("工作文件"), preset, point);
  return {result, std::move(point.name), point.n, point.e, point.z};
}

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void TextDialogLooks() {
    DialogScript script;
    script.Then([](QWidget* d) {
      QCOMPARE(d->windowTitle(), QString::fromUtf8("新建工作文件"));
      QCOMPARE(Child<QLabel>(d, "Label1")->text(), QString::fromUtf8("输入文件名："));
      QCOMPARE(Child<QPushButton>(d, "ImButton1")->text(), QString::fromUtf8("确 定"));
      QCOMPARE(Child<QPushButton>(d, "ImButton2")->text(), QString::fromUtf8("取  消"));
      QCOMPARE(Edit(d, "Edit1")->text(), QStringLiteral("OLD"));
      QCOMPARE(Edit(d, "Edit1")->maxLength(), 8);
      QCOMPARE(d->size(), QSize(272, 114));
      QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
      Click(d, "ImButton1");
    });
    const TextRun run = RunText("OLD");
    QCOMPARE(run.result, 1);
    QCOMPARE(run.text, std::string("OLD"));
  }

  // Typed keys follow NameCharacters: a gives A, the blank and the
  // underscore are swallowed, # passes; at most 8 characters.
  void TextDialogTyping() {
    DialogScript script;
    script.Then([](QWidget* d) {
      Type(Edit(d, "Edit1"), QStringLiteral("a _#b1234567"));
      QCOMPARE(Edit(d, "Edit1")->text(), QStringLiteral("A#B12345"));
      Click(d, "ImButton1");
    });
    const TextRun run = RunText();
    QCOMPARE(run.result, 1);
    QCOMPARE(run.text, std::string("A#B12345"));
  }

  void TextDialogOkEnterCancelEscapeClose() {
    struct Case {
      const char* what;
      std::function<void(QWidget*)> act;
      int result;
    };
    const Case kCases[] = {
        {"OK", [](QWidget* d) { Click(d, "ImButton1"); }, 1},
        {"Enter", [](QWidget* d) { QTest::keyClick(Edit(d, "Edit1"), Qt::Key_Return); }, 1},
        {"cancel", [](QWidget* d) { Click(d, "ImButton2"); }, 0},
        {"Escape", [](QWidget* d) { QTest::keyClick(Edit(d, "Edit1"), Qt::Key_Escape); }, 0},
        {"close", [](QWidget* d) { d->close(); }, 0},
    };
    for (const Case& c : kCases) {
      DialogScript script;
      script.Then([&c](QWidget* d) {
        Type(Edit(d, "Edit1"), QStringLiteral("k2"));
        c.act(d);
      });
      const TextRun run = RunText();
      QVERIFY2(run.result == c.result, c.what);
      // The edit's text reaches the buffer whatever the result.
      QVERIFY2(run.text == "K2", c.what);
    }
  }

  void TextDialogOkWithEmptyEditStaysOpen() {
    DialogScript script;
    script.ThenKeep([](QWidget* d) {
      Click(d, "ImButton1");
      QTest::keyClick(Edit(d, "Edit1"), Qt::Key_Return);
      return false;  // still open: the next step takes it
    });
    script.Then([](QWidget* d) {
      QVERIFY(d->isVisible());
      Click(d, "ImButton2");
    });
    const TextRun run = RunText("");
    QCOMPARE(run.result, 0);
    QCOMPARE(script.handled, 2);
  }

  // Pasted text passes unfiltered and is trimmed afterwards; blanks only
  // are accepted and give an empty text. Chinese becomes code page 936 bytes,
  // cut at a whole character.
  void TextDialogPastedText() {
    struct Case {
      const char* pasted;
      int maximum;
      std::string text;
    };
    const Case kCases[] = {
        {"  AB ", 8, "AB"},
        {"   ", 8, ""},
        {"a b", 8, "a b"},
        {"控制点12", 8, "\xBF\xD8\xD6\xC6\xB5\xE3" "12"},
        {"控制点123", 8, "\xBF\xD8\xD6\xC6\xB5\xE3" "12"},
        {"A控制点1", 8, "A\xBF\xD8\xD6\xC6\xB5\xE3" "1"},
        {"AB控制点1", 8, "AB\xBF\xD8\xD6\xC6\xB5\xE3"},
        {"ABC控制点", 8, "ABC\xBF\xD8\xD6\xC6"},  // the last character would be cut in half
    };
    for (const Case& c : kCases) {
      DialogScript script;
      script.Then([&c](QWidget* d) {
        Edit(d, "Edit1")->setText(QString::fromUtf8(c.pasted));  // as a paste puts it
        Click(d, "ImButton1");
      });
      const TextRun run = RunText({}, c.maximum);
      QVERIFY2(run.result == 1, c.pasted);
      QVERIFY2(run.text == c.text, c.pasted);
    }
  }

  void TextDialogShowsCp936Decoded() {
    DialogScript script;
    script.Then([](QWidget* d) {
      QCOMPARE(Edit(d, "Edit1")->text(), QString::fromUtf8("控制1"));
      Click(d, "ImButton1");
    });
    const TextRun run = RunText("\xBF\xD8\xD6\xC6" "1");
    QCOMPARE(run.text, std::string("\xBF\xD8\xD6\xC6" "1"));
  }

  void CoordinateDialogLooks() {
    DialogScript script;
    script.Then([](QWidget* d) {
      QCOMPARE(d->windowTitle(), QString::fromUtf8("工作文件"));
      for (const char* name : {"Edit1", "Edit2", "Edit3"}) {
        QCOMPARE(Edit(d, name)->text(), QString());
        QCOMPARE(Edit(d, name)->maxLength(), 12);
      }
      QCOMPARE(Edit(d, "Edit4")->text(), QStringLiteral("P1"));
      QCOMPARE(Edit(d, "Edit4")->maxLength(), 8);
      QCOMPARE(Child<QPushButton>(d, "ImButton1")->text(), QString::fromUtf8("确  定"));
      QCOMPARE(Child<QPushButton>(d, "ImButton2")->text(), QString::fromUtf8("取  消"));
      QVERIFY(!Child<QPushButton>(d, "ImButton1")->isDefault());
      Click(d, "ImButton2");
    });
    QCOMPARE(RunPoint().result, 0);
  }

  // Enter shows the value back in FixedText form and moves the focus on.
  void CoordinateDialogEnter() {
    struct Case {
      const char* typed;
      const char* shown;
    };
    const Case kCases[] = {
        {"12.3450", "12.345"}, {"-0.5", "-0.500"}, {"7", "7.000"}, {"", "0.000"},
        {"a1 +2", "12.000"},  // letters, the blank and the plus sign are swallowed
        {"1234567.89000", "1234567.890"},  // 12 characters at most; a last 0 changes nothing
        {"-999999.999", "-999999.999"},
    };
    for (const Case& c : kCases) {
      DialogScript script;
      script.Then([&c](QWidget* d) {
        Type(Edit(d, "Edit1"), QString::fromLatin1(c.typed));
        QTest::keyClick(Edit(d, "Edit1"), Qt::Key_Return);
        QCOMPARE(Edit(d, "Edit1")->text(), QString::fromLatin1(c.shown));
        QCOMPARE(QApplication::focusWidget(), Edit(d, "Edit2"));
        Click(d, "ImButton2");
      });
      RunPoint();
      QVERIFY2(script.handled == 1, c.typed);
    }
  }

  // A number the card would hold as another value is not cut to fit: Enter
  // and OK show the grid's range message and keep the cursor in the edit,
  // its text as typed; OK stores nothing until it is mended.
  void CoordinateDialogRangeMessage() {
    struct Case {
      const char* typed;
      bool by_ok;
    };
    const Case kCases[] = {
        {"10000000", false}, {"10000000", true}, {"12.3456", false}, {"-1000000", true},
        {"00000012.5", false}, {"1.0001", true},
    };
    for (const Case& c : kCases) {
      rafui::ScriptedPrompts prompts;
      DialogScript script;
      script.ThenKeep([&c](QWidget* d) {
        Type(Edit(d, "Edit1"), QStringLiteral("1"));
        QTest::keyClick(Edit(d, "Edit1"), Qt::Key_Return);
        Type(Edit(d, "Edit2"), QString::fromLatin1(c.typed));
        if (c.by_ok) {
          Type(Edit(d, "Edit3"), QStringLiteral("3"));
          Click(d, "ImButton1");
        } else {
          QTest::keyClick(Edit(d, "Edit2"), Qt::Key_Return);
        }
        return false;
      });
      script.Then([&c](QWidget* d) {
        QVERIFY2(d->isVisible(), c.typed);
        QVERIFY2(QApplication::focusWidget() == Edit(d, "Edit2"), c.typed);
        QCOMPARE(Edit(d, "Edit2")->text(), QString::fromLatin1(c.typed));
        // Mended, OK goes through.
        Edit(d, "Edit2")->setText(QStringLiteral("2.5"));
        QTest::keyClick(Edit(d, "Edit2"), Qt::Key_Return);
        QTest::keyClick(Edit(d, "Edit3"), Qt::Key_Return);
        Click(d, "ImButton1");
      });
      const PointRun run = RunPoint("P1", false, {7, 250}, prompts);
      QVERIFY2(prompts.Texts("message") ==
                   QStringList{QString::fromUtf8(rafui::kRangeMessage)},
               c.typed);
      QCOMPARE(run.result, 1);
      QVERIFY(run.e == (raf::FixedValue{2, 500}));
    }
  }

  // Z left empty: one Enter in it gives 0.000 and goes on to the name, one
  // Enter there is OK.
  void CoordinateDialogEmptyZ() {
    DialogScript script;
    script.Then([](QWidget* d) {
      Type(Edit(d, "Edit1"), QStringLiteral("1"));
      QTest::keyClick(Edit(d, "Edit1"), Qt::Key_Return);
      Type(Edit(d, "Edit2"), QStringLiteral("2"));
      QTest::keyClick(Edit(d, "Edit2"), Qt::Key_Return);
      QTest::keyClick(Edit(d, "Edit3"), Qt::Key_Return);
      QCOMPARE(Edit(d, "Edit3")->text(), QStringLiteral("0.000"));
      QCOMPARE(QApplication::focusWidget(), Edit(d, "Edit4"));
      QTest::keyClick(Edit(d, "Edit4"), Qt::Key_Return);
    });
    const PointRun run = RunPoint();
    QCOMPARE(run.result, 1);
    QVERIFY(run.z == (raf::FixedValue{0, 0}));
  }

  void CoordinateDialogFocusOrderAndOk() {
    DialogScript script;
    script.Then([](QWidget* d) {
      Type(Edit(d, "Edit1"), QStringLiteral("1.5"));
      QTest::keyClick(Edit(d, "Edit1"), Qt::Key_Return);
      Type(Edit(d, "Edit2"), QStringLiteral("-2"));
      QTest::keyClick(Edit(d, "Edit2"), Qt::Key_Return);
      QCOMPARE(Edit(d, "Edit2")->text(), QStringLiteral("-2.000"));
      Type(Edit(d, "Edit3"), QStringLiteral("3.25"));
      QTest::keyClick(Edit(d, "Edit3"), Qt::Key_Return);
      QCOMPARE(QApplication::focusWidget(), Edit(d, "Edit4"));
      Edit(d, "Edit4")->clear();
      Type(Edit(d, "Edit4"), QStringLiteral("k 9"));
      QTest::keyClick(Edit(d, "Edit4"), Qt::Key_Return);  // Enter in the name is OK
    });
    const PointRun run = RunPoint();
    QCOMPARE(run.result, 1);
    QCOMPARE(run.name, std::string("K9"));
    QVERIFY(run.n == (raf::FixedValue{1, 500}));
    QVERIFY(run.e == (raf::FixedValue{-2, 0}));
    QVERIFY(run.z == (raf::FixedValue{3, 250}));
  }

  void CoordinateDialogLeavingAnEditShowsItsValue() {
    DialogScript script;
    script.Then([](QWidget* d) {
      Type(Edit(d, "Edit2"), QStringLiteral("4.1"));
      Edit(d, "Edit3")->setFocus();
      QCOMPARE(Edit(d, "Edit2")->text(), QStringLiteral("4.100"));
      Edit(d, "Edit1")->setFocus();
      QCOMPARE(Edit(d, "Edit3")->text(), QString());  // empty stays empty
      // A number the card would hold as another value stays as typed.
      Type(Edit(d, "Edit1"), QStringLiteral("10000000"));
      Edit(d, "Edit2")->setFocus();
      QCOMPARE(Edit(d, "Edit1")->text(), QStringLiteral("10000000"));
      Click(d, "ImButton2");
    });
    RunPoint();
  }

  // OK with an empty field keeps the dialog open with the focus there; the
  // coordinates already checked show their FixedText form.
  void CoordinateDialogOkWithEmptyFields() {
    DialogScript script;
    script.ThenKeep([](QWidget* d) {
      Type(Edit(d, "Edit1"), QStringLiteral("5"));
      Click(d, "ImButton1");
      if (QApplication::focusWidget() != Edit(d, "Edit2")) qWarning("focus not in E");
      return QApplication::focusWidget() != Edit(d, "Edit2");
    });
    script.ThenKeep([](QWidget* d) {
      Type(Edit(d, "Edit2"), QStringLiteral("6"));
      Type(Edit(d, "Edit3"), QStringLiteral("7"));
      Edit(d, "Edit4")->clear();
      Click(d, "ImButton1");
      const bool right = QApplication::focusWidget() == Edit(d, "Edit4") &&
                         Edit(d, "Edit1")->text() == QStringLiteral("5.000") &&
                         Edit(d, "Edit2")->text() == QStringLiteral("6.000") &&
                         Edit(d, "Edit3")->text() == QStringLiteral("7.000") && d->isVisible();
      return !right;  // a wrong state closes the dialog through the next step
    });
    script.Then([](QWidget* d) {
      QVERIFY(d->isVisible());
      Click(d, "ImButton2");
    });
    const PointRun run = RunPoint("P1");
    QCOMPARE(script.handled, 3);
    QCOMPARE(run.result, 0);
    QCOMPARE(run.name, std::string("P1"));  // untouched after cancel
  }

  void CoordinateDialogCancelPaths() {
    struct Case {
      const char* what;
      std::function<void(QWidget*)> act;
    };
    const Case kCases[] = {
        {"cancel button", [](QWidget* d) { Click(d, "ImButton2"); }},
        {"Escape in N", [](QWidget* d) { QTest::keyClick(Edit(d, "Edit1"), Qt::Key_Escape); }},
        {"Escape in Z", [](QWidget* d) { QTest::keyClick(Edit(d, "Edit3"), Qt::Key_Escape); }},
        {"close", [](QWidget* d) { d->close(); }},
    };
    for (const Case& c : kCases) {
      DialogScript script;
      script.Then([&c](QWidget* d) {
        for (const char* name : {"Edit1", "Edit2", "Edit3"}) Type(Edit(d, name), QStringLiteral("9"));
        Edit(d, "Edit4")->setText(QStringLiteral("NEW"));
        c.act(d);
      });
      const PointRun run = RunPoint("OLD");
      QVERIFY2(run.result == 0, c.what);
      QVERIFY2(run.name == "OLD", c.what);
      QVERIFY2(run.n == (raf::FixedValue{7, 250}), c.what);
    }
  }

  // Escape in the name and Enter on a button do nothing.
  void CoordinateDialogKeysThatDoNothing() {
    DialogScript script;
    script.ThenKeep([](QWidget* d) {
      QTest::keyClick(Edit(d, "Edit4"), Qt::Key_Escape);
      QPushButton* ok = Child<QPushButton>(d, "ImButton1");
      ok->setFocus();
      QTest::keyClick(ok, Qt::Key_Return);
      QTest::keyClick(ok, Qt::Key_Escape);
      return !d->isVisible();
    });
    script.Then([](QWidget* d) {
      QVERIFY(d->isVisible());
      Click(d, "ImButton2");
    });
    QCOMPARE(RunPoint().result, 0);
    QCOMPARE(script.handled, 2);
  }

  void CoordinateDialogPresetAndName() {
    DialogScript script;
    script.Then([](QWidget* d) {
      QCOMPARE(Edit(d, "Edit1")->text(), QStringLiteral("-0.500"));
      QCOMPARE(Edit(d, "Edit4")->text(), QString::fromUtf8("控制1"));
      Edit(d, "Edit4")->setText(QString::fromUtf8(" 控制点1234 "));  // pasted
      Click(d, "ImButton1");
    });
    const PointRun run = RunPoint("\xBF\xD8\xD6\xC6" "1", true, {0, -500});
    QCOMPARE(run.result, 1);
    QCOMPARE(run.name, std::string("\xBF\xD8\xD6\xC6\xB5\xE3" "12"));
    QVERIFY(run.z == (raf::FixedValue{0, -500}));
  }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
