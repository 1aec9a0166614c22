// The application as rafdesk sets it up: the window icon comes from PNGs
// built into the program (no image plugin needed: the Windows bundle has no
// SVG plugin, and this machine's tests run without one), in every size, and
// the names the desktop sees.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <algorithm>

#include "ui/app/application.h"

class ApplicationTest : public QObject {
  Q_OBJECT
 private slots:
  void WindowIconIsPngsOfEverySize() {
    const QIcon icon = rafui::WindowIcon();
    QVERIFY(!icon.isNull());
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    const QList<QSize> expected = {{16, 16}, {24, 24},   {32, 32},  {48, 48},
                                   {64, 64}, {128, 128}, {256, 256}};
    QCOMPARE(sizes, expected);
    // Every size is drawn, not blank: the card's outline has opaque pixels.
    for (const QSize& size : expected) {
      const QImage image = icon.pixmap(size).toImage();
      QCOMPARE(image.size(), size);
      int opaque = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) == 255;
      }
      QVERIFY2(opaque > size.width() * size.height() / 4, qPrintable(QString::number(size.width())));
    }
    // Nothing but PNGs in the icon's resources, which Qt reads without plugins.
    const QStringList files = QDir(QStringLiteral(":/rafdesk/icons")).entryList(QDir::Files);
    QCOMPARE(files.size(), expected.size());
    for (const QString& file : files) QVERIFY2(file.endsWith(QStringLiteral(".png")), qPrintable(file));
  }

  void SetUpNamesTheApplicationWithoutADisplayName() {
    rafui::SetUpApplication();
    QCOMPARE(QApplication::applicationName(), QStringLiteral("RAF Desk"));
    // No display name set: it falls back to the application name, and Qt's
    // platforms append nothing to the windows' captions.
    QCOMPARE(QApplication::applicationDisplayName(), QApplication::applicationName());
    QCOMPARE(QApplication::desktopFileName(), QStringLiteral("org.rafdesk.RafDesk"));
    QCOMPARE(QApplication::windowIcon().availableSizes().size(), 7);
  }
};

QTEST_MAIN(ApplicationTest)
#include "application_test.moc"
