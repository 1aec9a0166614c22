// The offscreen platform's own screen is 800 x 600, smaller than the
// windows and the file dialogs. Called before the QApplication is made, this
// gives it one screen the size of an office monitor instead (1280 x 1024);
// folder holds the platform's configuration file and must outlive the
// application. On any other platform it does nothing.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace rafui::testing {

inline void UseOfficeScreen(const QTemporaryDir& folder) {
  if (qgetenv("QT_QPA_PLATFORM") != "offscreen" || !folder.isValid()) return;
  const QString config = folder.filePath(QStringLiteral("screen.json"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(R"({"screens": [{"name": "office", "x": 0, "y": 0, "width": 1280, "height": 1024,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  file.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
}

}  // namespace rafui::testing
