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

StartRequest ReadStartRequest(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray arg(argv[i]);
    if (arg == "--") break;  // what follows is a file name
    if (arg == "--help" || arg == "-h") return StartRequest::kHelp;
    if (arg == "--version") return StartRequest::kVersion;
  }
  return StartRequest::kRun;
}

QString UsageText() {
  return QStringLiteral(
      "usage: rafdesk [IMAGE]\n"
      "       rafdesk --help | --version\n"
      "\n"
      "Views and edits the record area of a total station's data card.\n"
      "IMAGE, a record-area file (*.RAF), is opened as if chosen in the open\n"
      "dialog; without it the card is looked for on the removable media.\n"
      "\n"
      "  -h, --help  print this text and exit\n"
      "  --version   print the version and exit\n");
}

QString VersionText() { return QStringLiteral("rafdesk ") + kApplicationVersion + QLatin1Char('\n'); }

void SetUpApplication() {
  QApplication::setApplicationName(kApplicationTitle);
  QApplication::setDesktopFileName(kAppStreamId);
  QApplication::setWindowIcon(WindowIcon());
  QApplication::setFont(UiFont());
}

}  // namespace rafui
