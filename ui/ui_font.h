// The looks the windows share: the 16-pixel SimSun text of the instrument's
// office tool, and the main window's background colour. Where SimSun is not
// installed (Linux), a CJK font takes its place so that Chinese captions
// render: WenQuanYi Micro Hei (fonts-wqy-microhei, installed by
// tools/setup.sh) or Noto Sans CJK SC.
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

// The font of the lists, whose lines are columns of fixed width: SimSun's
// Latin half is already fixed-width; where it is missing, a fixed-width CJK
// font (WenQuanYi Micro Hei Mono, Noto Sans Mono CJK SC).
QFont UiListFont(int pixels = 16);

// Gives a window the background colour of the window that opened it (the
// main window's colour when there is none), filled behind its controls.
void TakeBackgroundOf(QWidget* window, const QWidget* opener);

}  // namespace rafui
