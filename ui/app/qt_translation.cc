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
  // Whatever the system's locale: the file dialog's types (the MIME
  // database's descriptions) and dates follow the default locale.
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
