// NextPointName: the name offered for the next point.
#include <QTest>

#include "ui/actions/next_point_name.h"

class NextPointNameTest : public QObject {
  Q_OBJECT
 private slots:
  void CountsOn() {
    struct Case {
      const char* name;
      const char* next;
    };
    const Case kCases[] = {
        {"P1", "P2"},
        {"P9", "P10"},
        {"A99", "A100"},
        {"X199", "X200"},
        {"A1B9", "A1B10"},
        {"K", "K0"},
        {"1A", "1A0"},
        {"", "0"},
        {"9", "10"},
        {"0", "1"},
        {"ABCDEF9", "ABCDEF10"},    // 7 characters grow to 8
        {"ABCDEFG9", "ABCDEFG0"},   // 8 characters never grow
        {"PT999999", "PT000000"},
        {"99999999", "00000000"},
        {"ABCDEFGH", "ABCDEFGH"},   // no digit, 8 characters: unchanged
        {"P-9", "P-10"},
        {"\xBF\xD8", "\xBF\xD8" "0"},  // bytes of code page 936 are no digits
        {"\xBF\xD8" "9", "\xBF\xD8" "10"},
    };
    for (const Case& c : kCases) {
      std::string name = c.name;
      rafui::NextPointName(name);
      QVERIFY2(name == c.next, c.name);
    }
  }
};

QTEST_MAIN(NextPointNameTest)
#include "next_point_name_test.moc"
