#include "ui/dialogs/dialog_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace rafui {
namespace {

QString& LastCoordinateFolder() {
  static QString folder;
  return folder;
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
  return DocumentsFolder();
}

QString CoordinateDialogFolder() {
  const QString& last = LastCoordinateFolder();
  return last.isEmpty() ? DocumentsFolder() : last;
}

void RememberCoordinateFile(const QString& path) {
  if (!path.isEmpty()) LastCoordinateFolder() = FolderOf(path);
}

void ForgetCoordinateFile() { LastCoordinateFolder().clear(); }

}  // namespace rafui
