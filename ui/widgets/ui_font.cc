#include "ui/widgets/ui_font.h"

#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

namespace rafui {

namespace {

QStringList Installed(const QStringList& wanted) {
  const QStringList installed = QFontDatabase::families();
  QStringList families;
  for (const QString& family : wanted) {
    if (installed.contains(family, Qt::CaseInsensitive)) families << family;
  }
  // None installed: keep asking in the same order, the platform may still
  // map one of the names.
  return families.isEmpty() ? wanted : families;
}

QFont FontOf(const QStringList& families, int pixels) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

QStringList UiFontFamilies() {
  return Installed({QStringLiteral("SimSun"), QString::fromUtf8("宋体"), QStringLiteral("NSimSun"),
                    QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
}

QFont UiFont(int pixels) { return FontOf(UiFontFamilies(), pixels); }

QFont UiListFont(int pixels) {
  QFont font = FontOf(Installed({QStringLiteral("SimSun"), QString::fromUtf8("宋体"),
                                 QStringLiteral("NSimSun"), QStringLiteral("Noto Sans Mono CJK SC"),
                                 QStringLiteral("WenQuanYi Micro Hei Mono")}),
                      pixels);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

void TakeBackgroundOf(QWidget* window, const QWidget* opener) {
  const QColor colour =
      opener ? opener->window()->palette().color(QPalette::Window) : kMainBackground;
  QPalette palette = window->palette();
  palette.setColor(QPalette::Window, colour);
  window->setPalette(palette);
  window->setAutoFillBackground(true);
}

}  // namespace rafui
