// Forgets the folders the open and save dialogs remember (dialog_folders.h),
// so that a test starts afresh: they are the settings group "dialogs".
#pragma once

#include <QString>

#include "ui/app/app_settings.h"

namespace rafui {

inline void ForgetDialogFolders() { AppSettings().remove(QStringLiteral("dialogs")); }

}  // namespace rafui
