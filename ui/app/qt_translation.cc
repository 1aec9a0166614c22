#include "ui/app/qt_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace rafui {

QStringList QtTranslationFolders() {
  return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
          QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
}

QString InstallQtChinese(QCoreApplication& app) {
  // Whatever the system's locale: the MIME database's descriptions, which
  // the file dialog's type column shows, follow the default locale. (Its
  // sizes and dates follow the system's locale in Qt's file model; the
  // dialog writes them itself, file_dialog.cc.)
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  for (const QString& folder : QtTranslationFolders()) {
    // Owned by app, so that it lives as long as the texts it gives.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
      QCoreApplication::installTranslator(translator);
      return folder;
    }
    delete translator;
  }
  return {};
}

}  // namespace rafui
