// The lists' flat tabs look as the style sheet below drew them, pixel for
// pixel: each tab selected in turn, the bar focused, the bar disabled.
#include <QApplication>
#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "ui/widgets/flat_tabs.h"
#include "ui/widgets/ui_font.h"

namespace {

void SheetTabs(QTabBar* bar) {
  bar->setStyleSheet(QStringLiteral(
      "QTabBar::tab { width: 131px; height: 26px; color: black;"
      " background: rgb(224, 238, 254); border: 1px solid rgb(160, 180, 210); }"
      "QTabBar::tab:selected { background: rgb(209, 231, 252); }"));
}

QTabWidget* Tabs(QWidget* parent, QPoint at) {
  auto* tabs = new QTabWidget(parent);
  tabs->setGeometry(QRect(at, QSize(550, 80)));
  tabs->setDocumentMode(true);
  tabs->setFont(rafui::UiFont());
  return tabs;
}

}  // namespace

class FlatTabsTest : public QObject {
  Q_OBJECT
 private slots:
  void LookAsTheStyleSheetDrewThem() {
    enum class State { kPlain, kFocused, kDisabled };
    for (const State state : {State::kPlain, State::kFocused, State::kDisabled}) {
      for (int current = 0; current < 3; ++current) {
        QWidget window;
        rafui::TakeBackgroundOf(&window, nullptr);  // the main window's colour
        window.resize(560, 180);
        QTabWidget* sheet = Tabs(&window, {5, 5});
        QTabWidget* flat = Tabs(&window, {5, 95});
        SheetTabs(sheet->tabBar());
        rafui::FlatTabs(flat->tabBar());
        for (QTabWidget* tabs : {sheet, flat}) {
          tabs->addTab(new QWidget, QString::fromUtf8("工作文件"));
          tabs->addTab(new QWidget, QString::fromUtf8("已知点"));
          tabs->addTab(new QWidget, QString::fromUtf8("特征码"));
          tabs->setCurrentIndex(current);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QImage want, got;
        for (QTabWidget* tabs : {sheet, flat}) {
          if (state == State::kDisabled) tabs->setEnabled(false);
          if (state == State::kFocused) {
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            window.setAttribute(Qt::WA_KeyboardFocusChange);
            tabs->tabBar()->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(tabs->tabBar()->hasFocus());
          }
          QCOMPARE(tabs->tabBar()->tabRect(current).size(), QSize(133, 28));
          (tabs == sheet ? want : got) =
              window.grab(tabs->geometry()).toImage().convertToFormat(QImage::Format_ARGB32);
        }
        if (want != got) {
          want.save(QStringLiteral("/tmp/tabs_want.png"));
          got.save(QStringLiteral("/tmp/tabs_got.png"));
        }
        QVERIFY2(want == got, qPrintable(QStringLiteral("state %1, tab %2")
                                             .arg(static_cast<int>(state))
                                             .arg(current)));
      }
    }
  }
};

QTEST_MAIN(FlatTabsTest)
#include "flat_tabs_test.moc"
