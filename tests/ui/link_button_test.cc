// The main window's link buttons look as the style sheet below drew them,
// pixel for pixel, in every state a link is seen in: enabled, disabled,
// focused, pressed, under the mouse.
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "ui/widgets/link_button.h"
#include "ui/widgets/ui_font.h"

namespace {

// The link as a style sheet on a plain push button.
QPushButton* SheetLink(const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setFlat(true);
  button->setAutoDefault(false);
  QFont font = rafui::UiFont();
  font.setUnderline(true);
  button->setFont(font);
  button->setStyleSheet(QStringLiteral(
      "QPushButton { color: rgb(0, 0, 255); border: none; background: transparent;"
      " text-align: left; padding-left: 4px; }"
      "QPushButton:disabled { color: gray; }"));
  return button;
}

}  // namespace

class LinkButtonTest : public QObject {
  Q_OBJECT
 private slots:
  void LooksAsTheStyleSheetDrewIt() {
    enum class State { kEnabled, kDisabled, kFocused, kPressed, kUnderMouse };
    const struct {
      const char* what;
      State state;
      QSize size;
      QString caption;
    } kCases[] = {
        {"enabled", State::kEnabled, {128, 26}, QString::fromUtf8("选取记录区")},
        {"enabled, narrow", State::kEnabled, {62, 26}, QString::fromUtf8("撤销")},
        {"disabled", State::kDisabled, {62, 26}, QString::fromUtf8("重做")},
        {"focused", State::kFocused, {124, 26}, QString::fromUtf8("查  阅")},
        {"pressed", State::kPressed, {124, 26}, QString::fromUtf8("从文件导入坐标")},
        {"under the mouse", State::kUnderMouse, {82, 26}, QString::fromUtf8("输入坐标")},
    };
    for (const auto& c : kCases) {
      QWidget window;
      rafui::TakeBackgroundOf(&window, nullptr);  // the main window's colour
      window.resize(300, 80);
      QPushButton* sheet = SheetLink(c.caption, &window);
      QPushButton* link = rafui::MakeLinkButton("Link", c.caption, &window);
      sheet->setGeometry(QRect(QPoint(4, 4), c.size));
      link->setGeometry(QRect(QPoint(4, 40), c.size));
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      QImage want, got;
      for (QPushButton* b : {sheet, link}) {
        switch (c.state) {
          case State::kDisabled:
            b->setEnabled(false);
            break;
          case State::kPressed:
            b->setDown(true);
            break;
          case State::kUnderMouse:
            b->setAttribute(Qt::WA_UnderMouse);
            break;
          case State::kFocused:
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            // As a Tab press leaves it: the focus shown.
            window.setAttribute(Qt::WA_KeyboardFocusChange);
            b->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(b->hasFocus());
            break;
          case State::kEnabled:
            break;
        }
        QImage& image = b == sheet ? want : got;
        // As the window shows it: the link's own background is the window's.
        image = window.grab(b->geometry()).toImage().convertToFormat(QImage::Format_ARGB32);
      }
      if (want != got) {
        want.save(QStringLiteral("/tmp/link_want.png"));
        got.save(QStringLiteral("/tmp/link_got.png"));
      }
      QVERIFY2(want == got, c.what);
    }
  }
};

QTEST_MAIN(LinkButtonTest)
#include "link_button_test.moc"
