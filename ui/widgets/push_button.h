// The push button of the dialogs (OK, cancel): the caption in the windows'
// font, the hand cursor, a fixed place. The looks are the platform's.
#pragma once

#include <QRect>

class QPushButton;
class QWidget;

namespace rafui {

QPushButton* MakePushButton(const char* object_name, const char* caption, QRect place,
                            QWidget* parent);

}  // namespace rafui
