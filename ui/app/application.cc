#include "ui/app/application.h"

#include <QApplication>
#include <QDir>

#include "ui/widgets/ui_font.h"

// The icon's resources are compiled into raf_ui, a static library: they are
// registered by hand, since the linker drops their unused initialiser.
// Q_INIT_RESOURCE must be used outside any namespace.
static void InitIconResources() { Q_INIT_RESOURCE(rafdesk_icons); }

namespace rafui {

QIcon WindowIcon() {
  InitIconResources();
  // Every size the build drew (cmake/icons.cmake); each PNG says its own.
  const QDir folder(QStringLiteral(":/rafdesk/icons"));
  QIcon icon;
  for (const QString& name : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
    icon.addFile(folder.filePath(name));
  }
  return icon;
}

void SetUpApplication() {
  QApplication::setApplicationName(kApplicationTitle);
  QApplication::setDesktopFileName(kAppStreamId);
  QApplication::setWindowIcon(WindowIcon());
  QApplication::setFont(UiFont());
}

}  // namespace rafui
