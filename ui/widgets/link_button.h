// The flat link-style buttons of the main window: blue underlined text in
// the windows' font (grey while disabled), left-aligned 4 pixels in from the
// left and centred in height, the hand cursor, no frame and no background;
// the style's focus frame around the focused one.
//
// A link paints itself with the style's own pieces (its text, its shift of
// a pressed button's caption, its focus frame): given as a style sheet, a
// dozen links on the main window cost a parse, a polish and a look-up of
// rules each, a measurable share of the start.
#pragma once

#include <QPushButton>
#include <QString>

class QWidget;

namespace rafui {

class LinkButton : public QPushButton {
  Q_OBJECT
 public:
  LinkButton(const QString& caption, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
};

QPushButton* MakeLinkButton(const char* object_name, const QString& caption, QWidget* parent);

}  // namespace rafui
