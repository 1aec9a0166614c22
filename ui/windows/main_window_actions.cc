// The main window's part in making every change one action of its card
// session: the card opened, the undo and redo links of the summary
// panel, the question asked on selection when an action was interrupted, the
// card's state on the summary panel and the look for changes made while
// rafdesk sat idle.
#include <QApplication>
#include <QDir>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "platform/action_journal.h"
#include "ui/actions/card_notices.h"
#include "ui/actions/card_action.h"
#include "ui/dialogs/prompts.h"
#include "ui/widgets/line_list_model.h"
#include "ui/widgets/shown_text.h"
#include "ui/windows/main_window.h"

namespace rafui {
namespace {

QString Named(const raf::JournalEntry& e) { return ActionText(raf::DecodeActionName(e.words)); }
QString Inner(const raf::JournalEntry& e) {
  return ActionText(raf::InnerAction(raf::DecodeActionName(e.words)));
}
QString When(const raf::JournalEntry& e) { return QString::fromStdString(raf::EntryTime(e)); }

// Why an undo or redo was not made, in the window's words.
QString StepRefusal(raf::CardProblem problem, bool redo) {
  if (problem == raf::CardProblem::kNothingToUndo) {
    return (redo ? QCoreApplication::translate("rafui::MainWindow", "没有可重做的操作。")
                 : QCoreApplication::translate("rafui::MainWindow", "没有可撤销的操作。")) +
           QCoreApplication::translate(
               "rafui::MainWindow", "记录区在最后一次记录的操作之后可能已被仪器或其他程序修改。");
  }
  return QCoreApplication::translate(
      "rafui::MainWindow",
      "操作日志中保存的数据不能把记录区恢复到原来的状态（日志文件已损坏，或记录区已被改动）。");
}

}  // namespace

raf::SessionStatus MainWindow::OpenCard(const QString& path) {
  session_.SetJournal({JournalEnabledSetting(), {}});
  const raf::SessionStatus s =
      session_.Open(path.toStdString(), raf::CardUse::kKeep, raf::CardNeeds::kNothing);
  if (!session_.IsOpen()) return s;
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  watcher_->addPath(path);
  return s;
}

void MainWindow::SetJournalEnabled(bool enabled) {
  SetJournalEnabledSetting(enabled);
  session_.SetJournal({enabled, {}});
  RefreshUndo();
  RefreshCardState();
}

void MainWindow::CloseCard() {
  session_.Close();
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  for (QPushButton* link : {undo_button_, redo_button_}) {
    if (link == nullptr) continue;
    link->setEnabled(false);
    link->setToolTip(QString());
  }
  RefreshCardState();
}

QString MainWindow::FormatUndoNote() const {
  if (!session_.Journaled()) return QString();
  return tr("\r\n\r\n格式化只改写记录区的表格，格式化后仍可用“撤销”找回全部数据。");
}

void MainWindow::OfferRecovery() {
  if (!session_.IsOpen()) return;
  const std::vector<std::string>& damaged = session_.DamagedJournalFiles();
  if (!damaged.empty()) {
    prompts_.Message(this, tr("选取记录区"),
                     tr("操作日志中有 %1 个文件已损坏，不会被使用：\r\n%2")
                         .arg(damaged.size())
                         .arg(QDir::toNativeSeparators(QString::fromStdString(damaged.front()))),
                     PromptIcon::kWarning);
  }
  session_.ClearWarnings();
  if (!session_.Interrupted() || !session_.Journaled()) return;
  const raf::JournalEntry e = *session_.Interrupted();
  const bool restore = Ask(
      tr("选取记录区"), tr("记录区上的操作“%1”（%2）没有完成，可能是写入时存储卡被拔出或程序中断。"
                           "\r\n\r\n现在把记录区恢复到该操作之前的状态吗？")
                            .arg(Named(e), When(e)));
  if (!restore) {
    // The card stays as the interrupted action left it: it can be looked
    // at, and changed only once it is rolled back (撤销), as raf refuses.
    RefreshCardState();
    return;
  }
  // Only the interrupted action is rolled back, never a committed one.
  raf::ActionName done;
  const raf::SessionStatus s = session_.Recover(&done);
  if (!s.ok()) {
    prompts_.Message(this, tr("选取记录区"), tr("无法恢复：%1").arg(StepRefusal(s.problem, false)),
                     PromptIcon::kWarning);
  }
  RefreshCardState();
}

void MainWindow::RefreshCardState() {
  if (card_state_label_ == nullptr) return;
  // Only an open card that may be written can be formatted.
  const bool protected_card = session_.IsOpen() && session_.ReadOnly();
  const QString why = protected_card ? ShownText(kCardReadOnlyTip) : QString();
  if (format_card_button_ != nullptr) {
    format_card_button_->setEnabled(session_.IsOpen() && !session_.ReadOnly());
    format_card_button_->setToolTip(why);
  }
  // On a write-protected card every control that would change it is off
  // before any typing or choosing, its tooltip saying why; looking and
  // exporting stay.
  static const char* const kChanging[] = {
      "NewJOBButton",          "DelJOBButton",         "RenameJOBButton",
      "InputCoordToJOBButton", "ImportCoordButton",    "InputKnownCoordButton",
      "ImportKnownCoordButton", "DelCoordButton",      "DelAllKnownPtButton",
      "InputCodeButton",       "DelCodeButton",        "ClearCodeListButton"};
  // Found once: the links are the window's children for as long as it lives.
  if (changing_links_.empty()) {
    for (const char* name : kChanging) {
      if (auto* button = findChild<QPushButton*>(QString::fromLatin1(name))) {
        changing_links_.push_back(button);
      }
    }
  }
  for (QPushButton* button : changing_links_) {
    button->setEnabled(!protected_card);
    button->setToolTip(why);
  }
  QString text;
  if (session_.IsOpen() && session_.ReadOnly()) {
    text = tr("存储卡处于写保护状态");
  } else if (session_.IsOpen() && !mounted_ && area_.IsFormatted() != raf::Formatting::kFormatted) {
    text = tr("记录区未格式化");
  } else if (session_.IsOpen() && session_.Interrupted() && session_.Journaled()) {
    text = tr("有未完成的操作，恢复前只能查看");
  }
  card_state_label_->setText(text);
  card_state_label_->setVisible(!text.isEmpty());
  card_state_label_->setToolTip(text.isEmpty() || session_.ReadOnly()
                                 ? QString()
                                 : tr("点击“撤销”把记录区恢复到该操作之前的状态"));
}

void MainWindow::RefreshUndo() {
  if (undo_button_ == nullptr || redo_button_ == nullptr) return;
  raf::JournalState state;
  const bool usable = session_.IsOpen() && session_.Journaled() && !session_.ReadOnly();
  if (usable) state = session_.Journal();
  QString undo, redo;
  if (state.interrupted) {
    undo =
        tr("恢复未完成的操作：%1（%2）").arg(Named(*state.interrupted), When(*state.interrupted));
  } else if (!state.done.empty()) {
    // The time is the action's own, not that of a redo that made it again.
    undo = tr("撤销：%1（%2）")
               .arg(Inner(state.done.back()),
                    When(ActionEntryOf(session_.JournalEntries(), state.done.back())));
  }
  if (!state.interrupted && !state.undone.empty()) {
    // The time of the action the undo took back, not of the undo.
    redo = tr("重做：%1（%2）")
               .arg(Inner(state.undone.back()),
                    When(ActionEntryOf(session_.JournalEntries(), state.undone.back())));
  }
  undo_button_->setEnabled(!undo.isEmpty());
  undo_button_->setToolTip(undo);
  redo_button_->setEnabled(!redo.isEmpty());
  redo_button_->setToolTip(redo);
  RefreshCardState();
}

// Whether the card is still as the lists show it; else they are refreshed
// and the user told, and the link's offer (made on the old view) is not
// asked about.
bool MainWindow::CardAsShown() {
  bool changed = false;
  session_.LookForChange(true, &changed);
  if (!changed) return true;
  ShowCardAgain();
  Notice(ShownText(kCardChangedNotice));
  return false;
}

void MainWindow::UndoClicked() {
  if (!session_.IsOpen() || !CardAsShown()) return;
  const raf::JournalState state = session_.Journal();
  QString question;
  if (state.interrupted) {
    question = tr("把记录区恢复到未完成的操作“%1”之前的状态吗？").arg(Named(*state.interrupted));
  } else if (!state.done.empty()) {
    question = tr("撤销操作“%1”（%2）吗？")
                   .arg(Inner(state.done.back()),
                        When(ActionEntryOf(session_.JournalEntries(), state.done.back())));
  } else {
    RefreshUndo();
    return;
  }
  if (!Ask(tr("撤销"), question)) return;
  RunStep(false);
}

void MainWindow::RedoClicked() {
  if (!session_.IsOpen() || !CardAsShown()) return;
  const raf::JournalState state = session_.Journal();
  if (state.interrupted || state.undone.empty()) {
    RefreshUndo();
    return;
  }
  if (!Ask(tr("重做"), tr("重做操作“%1”吗？").arg(Inner(state.undone.back())))) return;
  RunStep(true);
}

void MainWindow::RunStep(bool redo) {
  raf::ActionName done;
  const raf::SessionStatus s = redo ? session_.Redo(&done) : session_.Undo(&done);
  if (s.problem == raf::CardProblem::kNothingToUndo || s.problem == raf::CardProblem::kRefused) {
    prompts_.Message(
        this, redo ? tr("重做") : tr("撤销"),
        (redo ? tr("无法重做：%1") : tr("无法撤销：%1")).arg(StepRefusal(s.problem, redo)),
        PromptIcon::kWarning);
    RefreshUndo();
    return;
  }
  if (s.ok()) {
    ShowCardAgain();
    return;
  }
  if (ReportCardProblem(this, card_, prompts_, s) == BeginResult::kRefused) RefreshUndo();
}

void MainWindow::ShowCardAgain() {
  // The bytes changed beneath the store: its tables are read again and every
  // list is rebuilt. The image before a format may carry no signature.
  area_.ResetTransferFailure();
  mounted_ = area_.IsFormatted() == raf::Formatting::kFormatted && area_.Mount() == raf::kDone;
  area_.ResetTransferFailure();
  ShowListsPanel(mounted_);
  if (mounted_) {
    RefreshSummary();
    const int job = SelectedLine(job_list_);
    RefreshJobList();
    // The job selected stays so; when an undo took it away (a new job
    // undone), the last one is, so the job buttons still act.
    Select(job_list_, std::min(std::max(job, 0), static_cast<int>(jobs_->rowCount()) - 1));
    RefreshKnownPointList();
    RefreshCodeList();
  } else {
    RefreshSummary();
    ClearLists();
  }
  RefreshUndo();
}

void MainWindow::LookForOutsideChange() {
  // Not while a window over the card or a question is open: its view is
  // checked when it acts, and the lists are refreshed once it closes.
  if (!session_.IsOpen() || QApplication::activeModalWidget() != nullptr) return;
  bool changed = false;
  // Thorough: a watcher's event or a return to the window is rare, and a
  // file's write time moves too coarsely to tell a write made just after
  // rafdesk's own.
  const raf::SessionStatus s = session_.LookForChange(true, &changed);
  // Some writers replace the file: the watcher then follows the new one.
  if (watcher_->files().isEmpty()) watcher_->addPath(QString::fromStdString(session_.path()));
  if (s.ok() && changed) ShowCardAgain();
}

}  // namespace rafui
