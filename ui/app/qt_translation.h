// Qt's own texts in the application's language. The standard buttons
// (是/否/确定/取消) and the open and save dialogs (查找范围, 文件名称, 打开,
// 保存) come from Qt, which speaks English unless its translation is
// loaded; every window of rafdesk speaks Simplified Chinese, so Qt's
// qtbase_zh_CN.qm is loaded at start whatever the desktop's language.
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace rafui {

// The folders looked in, in order: Qt's translations folder
// (QLibraryInfo::TranslationsPath; on Debian the package
// qt6-translations-l10n fills it), then "translations" beside the program,
// where a Windows bundle carries the file.
QStringList QtTranslationFolders();

// Makes Simplified Chinese (China) the default locale, then loads
// qtbase_zh_CN.qm from the first folder that has it and installs it into
// app for the rest of its life. The folder it came from; empty when
// no folder has it (Qt's texts then stay English, nothing else changes).
QString InstallQtChinese(QCoreApplication& app);

}  // namespace rafui
