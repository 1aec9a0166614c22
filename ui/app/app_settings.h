// rafdesk's settings (organisation and application "rafdesk"): the journal
// switch and the dialogs' folders. In QSettings' default format, which is
// the native one unless a test has pointed it at a folder of its own, so
// that test programs running side by side never share them.
#pragma once

#include <QSettings>

namespace rafui {

inline QSettings AppSettings() {
  return QSettings(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("rafdesk"),
                   QStringLiteral("rafdesk"));
}

}  // namespace rafui
