// The flat tabs of the main window's lists (PageControl1DrawTab): each tab
// 133 by 28 pixels, a one-pixel frame of rgb(160, 180, 210), filled with
// rgb(224, 238, 254), the selected one in the window's colour rgb(209, 231,
// 252), its caption black and centred; the tab bar's base line, the focus
// frame and the selected caption's shift are the style's own.
//
// Set on a tab bar (FlatTabs(bar)), a proxy of the application's style
// draws the tabs; as a style sheet, the tab bar cost a parse, a polish and a
// look-up of rules at every measure and paint of the start.
#pragma once

class QTabBar;

namespace rafui {

void FlatTabs(QTabBar* bar);

}  // namespace rafui
