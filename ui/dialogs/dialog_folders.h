// Where the open and save dialogs start. A dialog starts in the folder of
// the last file the user chose in a dialog of its kind during this run.
// Failing that, the record-area dialog starts in the card's folder and the
// coordinate-file dialogs in the user's documents folder. Never in the
// program's own folder: users cannot write to /usr/bin or Program Files,
// so a save started there would fail by default.
#pragma once

#include <QString>

namespace rafui {

// The folder that holds path (made absolute against the working folder);
// empty for an empty path.
QString FolderOf(const QString& path);

// The user's documents folder; their home folder when it has none.
QString DocumentsFolder();

// The record-area dialog: the folder of the last record-area file chosen
// (or given on the command line), else the card's folder, else the
// documents folder.
QString CardDialogFolder(const QString& last_chosen, const QString& card_folder);

// The coordinate-file dialogs (import, export) share one memory: the folder
// of the last coordinate file chosen in either, else the documents folder.
QString CoordinateDialogFolder();
void RememberCoordinateFile(const QString& path);
// Forgets the last choice (a test starting afresh).
void ForgetCoordinateFile();

}  // namespace rafui
