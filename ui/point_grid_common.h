// What the job viewer, the point output window and the coordinate edit
// window share: the 16-pixel SimSun font (a CJK font where SimSun is
// missing), the background colour taken from the window that opens them, and
// the end of a user action that changed the card.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStringList>
#include <QRect>
#include <QWidget>

#include "store/record_area.h"

class QPushButton;

namespace rafui {

inline QFont SimSunFont(int pixels = 16) {
  QFont font;
  font.setFamilies({QStringLiteral("SimSun"), QString::fromUtf8("宋体"),
                    QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
  font.setPixelSize(pixels);
  return font;
}

// The opener's background colour; the main window's RGB(209, 231, 252) when
// there is no opener.
inline QColor OpenerBackground(const QWidget* opener) {
  return opener ? opener->palette().color(QPalette::Window) : QColor(209, 231, 252);
}

inline void TakeBackground(QWidget* window, const QWidget* opener) {
  QPalette palette = window->palette();
  palette.setColor(QPalette::Window, OpenerBackground(opener));
  window->setPalette(palette);
  window->setAutoFillBackground(true);
}

class Prompts;

// A push button of these windows: caption in SimSun, the hand cursor.
QPushButton* PushButton(const char* object_name, const char* caption, QRect place,
                        QWidget* parent);

// Ends a user action that changed the card: syncs it to the device and, when
// a transfer failed since the flag was last cleared, shows the transfer
// notice (unless `noticed` says it was shown already) and clears the flag so
// the failure is reported once. true when everything reached the card.
bool FinishCardAction(QWidget* parent, raf::RecordArea& area, Prompts& prompts,
                      bool noticed = false);

}  // namespace rafui
