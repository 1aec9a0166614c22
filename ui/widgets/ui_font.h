// The looks the windows share: the 16-pixel SimSun text of the instrument's
// office tool, and the main window's background colour. Where SimSun is not
// installed (Linux), a CJK font takes its place so that Chinese captions
// render: WenQuanYi Micro Hei (fonts-wqy-microhei, installed by
// tools/setup.sh) or Noto Sans CJK SC (fonts-noto-cjk).
#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>

class QWidget;

namespace rafui {

inline const QColor kMainBackground{209, 231, 252};

// The font families to ask for, the first installed one first: SimSun when
// it exists, else the CJK fallbacks.
QStringList UiFontFamilies();

QFont UiFont(int pixels = 16);

// The font of the lists, whose lines are columns of fixed width counted in
// characters, a Chinese character being two: SimSun keeps that rule; where
// it is missing, Noto Sans Mono CJK SC (fonts-noto-cjk), whose Chinese
// glyphs are exactly two Latin columns wide. WenQuanYi Micro Hei Mono is
// only the last resort: its Latin glyphs are 0.6 of an em, so each Chinese
// character moves the columns after it a third of a character left.
QFont UiListFont(int pixels = 16);

// Gives a window the background colour of the window that opened it (the
// main window's colour when there is none), filled behind its controls.
void TakeBackgroundOf(QWidget* window, const QWidget* opener);

}  // namespace rafui
