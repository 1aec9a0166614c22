#include "ui/dialogs/dialog_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "ui/app/app_settings.h"
#include "ui/dialogs/file_filter.h"

namespace rafui {
namespace {

constexpr const char* kCardKey = "dialogs/card_folder";
constexpr const char* kCoordinateKey = "dialogs/coordinate_folder";
constexpr const char* kImportEntryKey = "dialogs/import_entry";

QSettings Settings() { return AppSettings(); }

QString Remembered(const char* key) {
  const QString folder = Settings().value(QLatin1String(key)).toString();
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void Remember(const char* key, const QString& path) {
  if (path.isEmpty()) return;  // a cancelled dialog
  Settings().setValue(QLatin1String(key), FolderOf(path));
}

}  // namespace

QString FolderOf(const QString& path) {
  if (path.isEmpty()) return {};
  return QFileInfo(path).absolutePath();
}

QString DocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // A documents folder that was never made would leave the dialog in
  // whatever folder the program was started from.
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

QString CardDialogFolder(const QString& last_chosen, const QString& card_folder) {
  if (!last_chosen.isEmpty()) return FolderOf(last_chosen);
  if (!card_folder.isEmpty()) return card_folder;
  const QString remembered = Remembered(kCardKey);
  return remembered.isEmpty() ? DocumentsFolder() : remembered;
}

void RememberCardFile(const QString& path) { Remember(kCardKey, path); }

QString CoordinateDialogFolder() {
  const QString remembered = Remembered(kCoordinateKey);
  return remembered.isEmpty() ? DocumentsFolder() : remembered;
}

void RememberCoordinateFile(const QString& path) { Remember(kCoordinateKey, path); }

int RememberedImportEntry() {
  bool number = false;
  const int entry = Settings().value(QLatin1String(kImportEntryKey)).toInt(&number);
  return number && entry >= 1 && entry <= kRecogniseFormatIndex ? entry : 1;
}

void RememberImportEntry(int entry) {
  if (entry < 1 || entry > kRecogniseFormatIndex) return;
  Settings().setValue(QLatin1String(kImportEntryKey), entry);
}

}  // namespace rafui
