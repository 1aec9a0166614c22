// RAF Desk V…: the main window, MainWindow, captioned with the application's
// title and version. The summary panel (Panel2) with the selection
// and format buttons, the counts and the usage gauge, and below it the lists
// panel (Panel1) with its three tabs: jobs, known points and feature codes.
//
// The window owns the card session of the run (session/card_session.h), and
// with it the one RecordArea. It is in one of three
// states: no record area (no file open), opened but not mounted (the user
// declined to format, or the tables could not be loaded), or mounted; the
// lists panel is shown and enabled only while mounted. Each list mirrors the
// store line by line, and line i is the index the store operations take.
//
// Every change is one CardAction over the session (ui/actions/card_action.h),
// and every window the main window opens is given the session with it
// (card_, a ShownCard): it begins by taking the card's lock and comparing the card with what the
// lists show (another program may have changed it; then the lists are read
// again and the change is not made). Its writes wait in memory until it
// ends; then, if it changed any byte, the journal entry is written (unless
// the journal is off) and the changed sectors go out as one burst with one
// sync; an action that changed nothing writes nothing. A journal entry that
// cannot be written leaves the card untouched and is told by its own notice;
// a transfer that failed during the action by kTransferFailedNotice. After
// either, the tables are loaded again from the file and the lists rebuilt,
// so the window always shows what the file holds; tables that cannot be
// loaded leave the record area opened but not mounted.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device_area_file.h"
#include "platform/removable_media.h"
#include "session/card_session.h"
#include "store/record_area.h"
#include "ui/actions/card_action.h"
#include "ui/app/volume_watcher.h"
#include "ui/dialogs/dialog_folders.h"

class QAction;
class QFileSystemWatcher;
class QFrame;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

namespace rafui {

class LineListModel;
class Prompts;

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  // How the window reaches the system besides its prompts: the card file and
  // the notices of volumes. The defaults are the system's; tests hand in a
  // file that fails on purpose and a watcher whose notices they give.
  struct SystemAccess {
    // Opens the chosen record-area file: the device file (raf::OpenCardFile),
    // whose sync reaches the card, read-only when the card is write-protected.
    std::function<raf::CardOpening(const std::string& path, bool writable)> open_card =
        raf::OpenCardFile;
    // The watcher of volumes coming and going over a search's media
    // (main_window_media.cc).
    std::function<std::unique_ptr<VolumeWatcher>(const raf::MediaRoots&)> watch_volumes =
        SystemVolumeWatcher;
  };

  explicit MainWindow(Prompts& prompts, QWidget* parent = nullptr);
  MainWindow(Prompts& prompts, SystemAccess system, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Where ScanForCard looks; tests point it at a fake system.
  struct CardSearch {
    raf::MediaRoots roots;
    std::string working_folder;  // empty: the process's working folder
  };

  // The start-up (StartUp): ScanForCard, the window to the front, then the selection
  // action. With a path, that file is taken as if it had been chosen in the
  // open dialog, the window centred on the screen as the dialog centres it;
  // a path that cannot be opened is said so, and the open dialog follows.
  // From then on the removable media of the search are watched
  // (main_window_media.cc).
  void StartUp(const CardSearch& search, const QString& chosen_path = {});

  // --- Record-area selection ----------------------------------------------
  void SelectCardClicked();
  void FormatCardClicked();

  // --- Jobs tab -------------------------------------------------------------
  void ViewJobClicked();
  void NewJobClicked();
  void DeleteJobClicked();
  void RenameJobClicked();
  void TypePointIntoJobClicked();
  void ImportIntoJobClicked();

  // --- Known-points tab -----------------------------------------------------
  void TypeKnownPointClicked();
  void ImportKnownPointsClicked();
  void DeleteKnownPointClicked();
  void ClearKnownPointsClicked();

  // --- Feature-codes tab ----------------------------------------------------
  void AddCodeClicked();
  void DeleteCodeClicked();
  void ClearCodesClicked();

  // Whether the card changed while rafdesk sat idle (another program, the
  // instrument): if so, the lists show it as it is now. The watcher of the
  // card file calls it on each notice.
  void LookForOutsideChange();

 protected:
  void closeEvent(QCloseEvent* event) override;  // the card closed with the window
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;  // the first paint ends the start's wait

 private:
  // Tests reach the window's record area, session and state through
  // WindowAccess (tests/support/window_access.h).
  friend struct WindowAccess;

  // Reads the removable media again and compares them with the last look:
  // with no card open, a newly mounted medium holding a card directory is
  // offered; the open card's medium gone closes the card and says so. While
  // another window or a question is open the look waits for it to close.
  void LookAtVolumes();

  // --- Start-up, summary and lists ------------------------------------------
  void ScanForCard(const CardSearch& search);
  void RefreshSummary();
  void RefreshJobList();
  void RefreshKnownPointList();
  void RefreshCodeList();

  // --- Summary panel: undo ------------------------------------------------
  // Asks, then undoes the newest journaled action (or rolls back an
  // interrupted one) and refreshes every list.
  void UndoClicked();
  // Asks, then redoes the action the newest undo took back.
  void RedoClicked();
  // The journal setting (ui/actions/card_action.h), for the next actions and later
  // runs.
  void SetJournalEnabled(bool enabled);

  // The summary panel: the counts panel (Panel3) with the usage gauge, the
  // card's links (select, format, undo, redo) with its state, and the
  // panel's context menu (the journal, the language).
  void BuildSummaryPanel();
  void BuildCountsPanel();
  void BuildCardLinks();
  void BuildSummaryMenu();
  void BuildListsPanel();
  QWidget* BuildJobsTab();
  QWidget* BuildKnownPointsTab();
  QWidget* BuildCodesTab();
  QPushButton* AddLink(QWidget* tab, const char* name, const QString& caption, int y,
                       void (MainWindow::*action)());

  // The selection of the file at path, from step 2 of the selection action:
  // the card opened (false when nothing was opened, said so), the format
  // offered on a card without one, then the lists shown from the card
  // mounted (false when its tables could not be loaded).
  void SelectArea(const QString& path);
  bool OpenSelected(const QString& path);
  // after_paint: the tables' check may wait for the window's first paint
  // (WarnOnceShown), when nothing else is told after it.
  bool ShowMounted(bool after_paint = false);
  void WarnOfInconsistentTables();
  // The start's selection, made before the window is first shown, leaves
  // the tables' check, and the look for an outside change that the first
  // activation asks for, until just after the first paint: the card is
  // on the screen sooner, and is told about as before. Until then a key
  // or a mouse button pressed on the window runs them first, so nothing is
  // done on such a card unwarned: the key then does what it does, the
  // mouse's press is spent on them. A window that is never shown runs them
  // at the next turn of the event loop.
  void WarnOnceShown();
  void RunWaitingChecks();
  bool InputWaitsForChecks(QObject* watched, QEvent* event);
  void ShowListsPanel(bool shown);
  void ClearLists();

  // The end of an action of this window (CardAction::Finish): what it
  // changed written as the session writes an action (nothing when it
  // changed nothing); on a failed transfer the notice (unless already
  // shown), on a journal that cannot be written its own notice, and in both
  // cases the tables and lists reloaded from the file (ReloadLists). true
  // when all of the action reached the card.
  bool Finish(CardAction& action, const raf::ActionName& name = {}, bool noticed = false);
  // The same end of a read, or of a window the main window opened over the
  // card (which may have acted): true when every transfer reached the card,
  // or no card is open.
  bool FinishRead();
  // After a failure: the tables and lists read again; false when the tables
  // could not be loaded (the record area then opened but not mounted).
  bool ReloadLists();
  // The job the window showed as job (named name) on the card the action
  // began over: itself, or on a card read again the job of that name
  // (kEndOfList when it is gone, which the change then refuses).
  raf::FileNo FoundAgain(const CardAction& action, raf::FileNo job, const std::string& name);

  // main_window_actions.cc: the card session opened; undo, redo;
  // the recovery question on selection; the card's state on the summary.
  raf::SessionStatus OpenCard(const QString& path);
  void CloseCard();
  void OfferRecovery();
  void RefreshUndo();
  void RefreshCardState();
  // Undoes (or redoes) as one action and shows the card again.
  void RunStep(bool redo);
  bool CardAsShown();
  // The tables read again and every list rebuilt: after an undo, a redo,
  // or a change another program made.
  void ShowCardAgain();
  QString FormatUndoNote() const;
  void ReloadAfterFailure();

  void Notice(const QString& text);
  bool Ask(const QString& caption, const QString& text);

  // Selected line of a list, -1 when none; Select(-1) or a line past the end
  // selects nothing.
  static int SelectedLine(const QListView* list);
  static void Select(QListView* list, int line);
  // Removes line i of a list whose store line is gone, and selects the line
  // that took its place (the first line when i was the last).
  static void RemoveAndReselect(QListView* list, LineListModel* model, int line);

  // Runs the coordinate input into file until cancelled or full; the number
  // of points stored. noticed tells whether a transfer notice was shown.
  int InputPoints(raf::FileNo file, const QString& caption, bool& noticed);

  // main_window_media.cc: the watch begun, a card offered, a card pulled.
  void WatchVolumes(const CardSearch& search);
  void OfferCard(const std::string& card_directory);
  void CardPulled();

  Prompts& prompts_;
  SystemAccess system_;
  raf::CardSession session_;
  raf::RecordArea& area_;
  // The session as every window over the card is given it.
  ShownCard card_;
  QFileSystemWatcher* watcher_ = nullptr;  // the card file, for changes while idle
  bool mounted_ = false;
  // The start's checks that wait for the first paint (WarnOnceShown).
  bool painted_ = false;
  bool check_waits_ = false;
  bool look_waits_ = false;
  QString chosen_path_;
  // Why the last selection opened nothing (kNone when it opened the file).
  raf::CardProblem open_problem_ = raf::CardProblem::kNone;
  LineListModel* jobs_;
  LineListModel* known_points_;
  LineListModel* codes_;
  // The media watch: the search it reads, the mount points of the last look,
  // the watcher, and the timer that lets a burst of notices settle.
  CardSearch media_search_;
  std::vector<std::string> volumes_;
  VolumeWatcher* volume_watcher_ = nullptr;
  QTimer* volume_look_ = nullptr;
  // The import dialog's filter index, shared by both import buttons: the
  // entry chosen last, which the next import dialog starts with (at start,
  // the one chosen last in an earlier run).
  int import_format_index_ = RememberedImportEntry();

  // The open dialog's state: preset folder and the file name it holds.
  QString open_dialog_directory_;
  QString open_dialog_file_name_;

  // Controls, by the names the window gives them; a comment gives the object
  // name a control is found by where the two differ.
  QFrame* summary_panel_;  // Panel2
  QFrame* counts_panel_;   // Panel3: the white panel of the counts
  QPushButton* select_card_button_;      // SelRAFButton: 选取记录区
  QPushButton* format_card_button_;      // FormatRAFButton: 格式化记录区
  QPushButton* undo_button_ = nullptr;   // UndoButton, 撤销: disabled when nothing can be undone
  QPushButton* redo_button_ = nullptr;   // RedoButton, 重做: disabled when nothing can be redone
  QAction* journal_action_ = nullptr;    // JournalAction: the summary panel's context menu
  QLabel* card_state_label_ = nullptr;   // CardStateLabel: write-protected, or waiting for its
                                         // roll back
  // The links that change the card, off on a write-protected card.
  std::vector<QPushButton*> changing_links_;
  QLabel* area_name_label_;           // Label5: file name of the record area
  QLabel* job_count_label_;           // Label6
  QLabel* known_point_count_label_;   // Label7
  QProgressBar* usage_gauge_;         // CGauge1: 记录区占用
  QFrame* lists_panel_;               // Panel1
  QTabWidget* list_tabs_;             // PageControl1
  QListView* job_list_;          // JOBListBox
  QListView* known_point_list_;  // KnownCoordListBox
  QListView* code_list_;         // CodeListBox
};

}  // namespace rafui
