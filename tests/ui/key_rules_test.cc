// The key rules for typed names and coordinates, as tables of keys, and the
// same rules at work in a real edit.
#include <QTest>

#include "ui/widgets/filtered_line_edit.h"
#include "ui/widgets/key_rules.h"

class KeyRulesTest : public QObject {
  Q_OBJECT
 private slots:
  void NameCharacters() {
    struct Case {
      char16_t typed;
      char16_t passed;  // 0: swallowed
    };
    const Case kCases[] = {
        {u'a', u'A'}, {u'z', u'Z'}, {u'A', u'A'}, {u'Q', u'Q'}, {u'0', u'0'}, {u'9', u'9'},
        {u'.', u'.'}, {u'-', u'-'}, {u'#', u'#'}, {u'$', u'$'}, {u'%', u'%'}, {u'!', u'!'},
        {u'&', u'&'}, {u'@', u'@'}, {u'+', u'+'}, {u'*', u'*'}, {u'/', u'/'},
        {u'\b', u'\b'}, {u'\r', u'\r'}, {0x1B, 0x1B}, {0x16, 0x16}, {0x7F, 0x7F},
        {u' ', 0}, {u'_', 0}, {u',', 0}, {u'?', 0}, {u'(', 0}, {u'"', 0}, {u'\\', 0},
        {u'~', 0}, {u'=', 0}, {0xE9, 0}, {0x80, 0}, {0x63A7, 0},
    };
    for (const Case& c : kCases) {
      const std::optional<QChar> got = rafui::NameCharacters(QChar(c.typed));
      QCOMPARE(got.has_value(), c.passed != 0);
      if (got) QCOMPARE(got->unicode(), c.passed);
    }
  }

  void CoordinateCharacters() {
    struct Case {
      char16_t typed;
      bool passes;
    };
    const Case kCases[] = {
        {u'0', true},  {u'5', true},  {u'9', true},  {u'.', true},  {u'-', true},
        {u'\b', true}, {0x1B, true},  {u'\r', true}, {u'+', false}, {u' ', false},
        {u'a', false}, {u'E', false}, {u',', false}, {0xFF10, false},  // a full-width 0
    };
    for (const Case& c : kCases) {
      const std::optional<QChar> got = rafui::CoordinateCharacters(QChar(c.typed));
      QCOMPARE(got.has_value(), c.passes);
      if (got) QCOMPARE(got->unicode(), c.typed);
    }
  }

  // Typed keys are filtered, pasted text is not, and the edit's limit holds.
  void EditFollowsItsRule() {
    rafui::FilteredLineEdit name(&rafui::NameCharacters, nullptr);
    name.setMaxLength(8);
    QTest::keyClicks(&name, QStringLiteral("a b_c#1234567"));
    QCOMPARE(name.text(), QStringLiteral("ABC#1234"));
    QTest::keyClick(&name, Qt::Key_Backspace);
    QCOMPARE(name.text(), QStringLiteral("ABC#123"));

    rafui::FilteredLineEdit coordinate(&rafui::CoordinateCharacters, nullptr);
    QTest::keyClicks(&coordinate, QStringLiteral("-1a2.+5 e"));
    QCOMPARE(coordinate.text(), QStringLiteral("-12.5"));
    coordinate.insert(QStringLiteral(" x+"));  // as a paste inserts
    QCOMPARE(coordinate.text(), QStringLiteral("-12.5 x+"));
  }

  // Characters an input method composes are typed characters too.
  void InputMethodTextIsFiltered() {
    rafui::FilteredLineEdit name(&rafui::NameCharacters, nullptr);
    QInputMethodEvent event;
    event.setCommitString(QString::fromUtf8("控a1"));
    QApplication::sendEvent(&name, &event);
    QCOMPARE(name.text(), QStringLiteral("A1"));
  }
};

QTEST_MAIN(KeyRulesTest)
#include "key_rules_test.moc"
