// Where the open and save dialogs start, and the entry the import's open
// dialog starts on. Each kind of dialog remembers the
// folder of the last file the user chose in it, across runs: the record-area
// dialog its own, the coordinate-file dialogs (import and export) one
// between them. The folders are kept in rafdesk's settings (QSettings,
// organisation and application "rafdesk", in QSettings' default format:
// the registry on Windows, ~/.config/rafdesk/rafdesk.conf elsewhere). A
// remembered folder that no longer exists (a card since pulled) is passed
// over. Never in the program's own folder: users cannot write to /usr/bin or
// Program Files, so a save started there would fail by default.
#pragma once

#include <QString>

namespace rafui {

// The folder that holds path (made absolute against the working folder);
// empty for an empty path.
QString FolderOf(const QString& path);

// The user's documents folder; their home folder when it has none.
QString DocumentsFolder();

// The record-area dialog: the folder of last_chosen (the file chosen last
// in this run, given on the command line or named by the card's
// configuration), else the card's folder, else the folder remembered from
// the last record-area file chosen, else the documents folder.
QString CardDialogFolder(const QString& last_chosen, const QString& card_folder);
// Remembers the folder of a record-area file the user chose.
void RememberCardFile(const QString& path);

// The coordinate-file dialogs: the folder of the last coordinate file chosen
// in either, else the documents folder.
QString CoordinateDialogFolder();
void RememberCoordinateFile(const QString& path);

// The import's open dialog: the filter entry (1-based, 1..7 with
// "所有坐标文件") of the last file chosen in it, in this run or an earlier
// one; 1 (BDT) when none was chosen yet or what is remembered is no entry.
int RememberedImportEntry();
void RememberImportEntry(int entry);

}  // namespace rafui
