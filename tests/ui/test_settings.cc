// Linked into every window test program: the settings rafdesk keeps (the
// dialogs' folders) go to a folder made afresh for each run of the program,
// so that programs running side by side never see each other's folders and
// no run sees the last one's, on every platform (the registry on Windows
// too). A test that looks at the settings points them at its own folder.
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace {

void SettingsOfThisRun() {
  static QTemporaryDir folder;
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(SettingsOfThisRun)
