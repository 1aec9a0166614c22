// The main window's start-up and record-area selection: the card scan, the
// selection and format actions, the summary panel, the list rebuilds and
// the end of every action.
#include <algorithm>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QScreen>
#include <QListView>
#include <QProgressBar>

#include "store/area_check.h"
#include "ui/actions/card_notices.h"
#include "session/card_edits.h"
#include "ui/actions/card_action.h"
#include "store/cp936.h"
#include "ui/dialogs/dialog_folders.h"
#include "ui/widgets/line_list_model.h"
#include "ui/widgets/shown_text.h"
#include "ui/windows/main_window.h"
#include "ui/dialogs/prompts.h"
#include "ui/app/scan_for_card.h"
#include "ui/widgets/typed_text.h"

namespace rafui {
namespace {

QString FileNameOf(const QString& path) {
  const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(cut + 1);
}

}  // namespace

void MainWindow::StartUp(const CardSearch& search, const QString& chosen_path) {
  WatchVolumes(search);
  ScanForCard(search);
  raise();
  activateWindow();
  if (chosen_path.isEmpty()) {
    SelectCardClicked();
    return;
  }
  // Placed as the open dialog places the window it comes up over.
  if (!isVisible() && !testAttribute(Qt::WA_Moved)) {
    if (const QScreen* screen = this->screen()) {
      QRect placed(QPoint(), size());
      placed.moveCenter(screen->availableGeometry().center());
      move(placed.topLeft());
    }
  }
  SelectArea(chosen_path);
  if (area_.IsOpen()) {
    open_dialog_file_name_ = chosen_path;
    return;
  }
  // A file named on the command line that cannot be opened is said so
  // (a busy or unreadable card has had its notice); then the card is
  // looked for as at any start.
  const QString shown = QDir::toNativeSeparators(chosen_path);
  if (open_problem_ == raf::CardProblem::kMissing) {
    prompts_.Message(this, tr("选取记录区"), tr("找不到记录区文件：\r\n%1").arg(shown),
                     PromptIcon::kWarning);
  } else if (open_problem_ != raf::CardProblem::kBusy &&
             open_problem_ != raf::CardProblem::kUnreadable) {
    prompts_.Message(this, tr("选取记录区"),
                     tr("无法打开记录区文件：\r\n%1\r\n\r\n"
                        "它是一个文件夹，或没有读取它的权限。")
                         .arg(shown),
                     PromptIcon::kWarning);
  }
  SelectCardClicked();
}

void MainWindow::ScanForCard(const CardSearch& search) {
  const OpenPreset preset = rafui::ScanForCard(search.roots, search.working_folder);
  open_dialog_directory_ = QString::fromStdString(preset.directory);
  open_dialog_file_name_ = QString::fromStdString(preset.file_name);
}

void MainWindow::SelectCardClicked() {
  FileDialogSpec spec;
  spec.title = tr("打开全站记录区文件");
  spec.filter = tr("全站记录区文件(*.RAF)|*.RAF");
  spec.default_suffix = QStringLiteral("raf");
  spec.directory = CardDialogFolder(open_dialog_file_name_, open_dialog_directory_);
  spec.file_name = open_dialog_file_name_;
  int filter_index = 1;
  const QString path = prompts_.OpenFile(this, spec, filter_index);
  if (path.isEmpty()) return;  // cancelled: nothing changes
  open_dialog_file_name_ = path;
  RememberCardFile(path);
  SelectArea(path);
}

void MainWindow::SelectArea(const QString& path) {
  if (!OpenSelected(path)) return;
  const bool formatted = area_.IsFormatted() == raf::Formatting::kFormatted;
  // The signature test tries ten reads, since a card that answers slowly may
  // fail the first ones; those failures are no failure of the selection.
  area_.ResetTransferFailure();
  std::optional<CardAction> format;
  raf::ActionName done;
  if (!formatted) {
    const bool asked = Ask(tr("选取记录区"),
                           tr("选取的记录区未格式化或存在错误,需格式化后才能正常存储数据。\r\n\r\n"
                              "现在格式化该记录区吗?"));
    if (!asked || !format.emplace(this, card_, prompts_).go()) {
      RefreshSummary();
      RefreshUndo();
      return;  // open but not mounted; only the format button acts on it
    }
    // A card that another program formatted meanwhile keeps what it holds
    // now: it is mounted as it is.
    if (!format->fresh() || area_.IsFormatted() != raf::Formatting::kFormatted) {
      const raf::EditResult formatted_now = raf::FormatArea(area_);
      done = formatted_now.action;
      if (!formatted_now.done()) {
        Finish(*format, done);
        return;
      }
    }
    area_.ResetTransferFailure();
  }
  // Only a plain selection may leave the tables' check for later: after a
  // format, or a transfer that failed, a notice follows, which the
  // warning comes before.
  const bool shown = ShowMounted(!format);
  if (format) {
    Finish(*format, done);
  } else {
    FinishRead();
  }
  if (shown) RefreshUndo();
}

bool MainWindow::OpenSelected(const QString& path) {
  CloseCard();
  mounted_ = false;
  ShowListsPanel(false);
  area_.ResetTransferFailure();
  // Through the device file, so that each action's sync reaches the card;
  // a write-protected card is opened for reading. A file that cannot be
  // opened at all (missing, a folder) ends the selection without a message.
  const raf::SessionStatus opened = OpenCard(path);
  open_problem_ = opened.problem;
  if (opened.problem == raf::CardProblem::kBusy) {
    Notice(ShownText(kCardBusyNotice));
    return false;
  }
  if (!area_.IsOpen()) return false;
  chosen_path_ = path;
  if (opened.problem == raf::CardProblem::kUnreadable) {
    // The image could not be read: nothing is asked of a card that was not
    // read, and nothing is written to it.
    Notice(ShownText(kTransferFailedNotice));
    CloseCard();
    return false;
  }
  OfferRecovery();
  return true;
}

bool MainWindow::ShowMounted(bool after_paint) {
  if (area_.Mount() != raf::kDone) return false;
  mounted_ = true;
  ShowListsPanel(true);
  RefreshSummary();
  RefreshJobList();
  if (area_.JobCount() != 0) {
    // A current job that is not listed selects no line.
    Select(job_list_, area_.HasCurrentJob() ? area_.PositionOfJob(area_.CurrentJob()).value_or(-1) : 0);
  }
  RefreshKnownPointList();
  RefreshCodeList();
  if (after_paint && !painted_ && !area_.HadTransferFailure()) {
    WarnOnceShown();
  } else {
    WarnOfInconsistentTables();
  }
  return true;
}

void MainWindow::WarnOnceShown() {
  if (!check_waits_) {
    check_waits_ = true;
    qApp->installEventFilter(this);
  }
  // Shown by then, the window runs the check after its first paint.
  QTimer::singleShot(0, this, [this] {
    if (!isVisible()) RunWaitingChecks();
  });
}

void MainWindow::RunWaitingChecks() {
  if (check_waits_) {
    check_waits_ = false;
    qApp->removeEventFilter(this);
    if (mounted_ && area_.IsOpen()) WarnOfInconsistentTables();
  }
  if (look_waits_ && painted_) {
    look_waits_ = false;
    if (isActiveWindow()) LookForOutsideChange();
  }
}

bool MainWindow::InputWaitsForChecks(QObject* watched, QEvent* event) {
  if (!check_waits_ || !watched->isWidgetType() ||
      static_cast<QWidget*>(watched)->window() != this) {
    return false;
  }
  switch (event->type()) {
    case QEvent::KeyPress:
      // Told first; the key then does what it does.
      RunWaitingChecks();
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
      // A press whose release went to the warning would leave its button
      // held down: it is spent on the warning.
      RunWaitingChecks();
      return true;
    default:
      return false;
  }
}

// Mounting trusts the tables, as the instrument does. A card pulled while a
// change was being written can leave tables that disagree, and later
// appends then show the wrong records; the user is told once, on selection,
// so nothing more is stored on such a card unawares.
void MainWindow::WarnOfInconsistentTables() {
  const raf::CheckReport report = raf::CheckArea(area_);
  if (report.problems.empty() || report.transfer_failed) return;
  prompts_.Message(this, tr("选取记录区"),
                   tr("记录区的表格互不一致（%1 处），可能是写入时存储卡被拔出。\r\n\r\n"
                      "数据仍可查阅，但新存入的数据可能不正确。"
                      "请先输出需要保留的坐标，再格式化该记录区。")
                       .arg(report.problems.size()),
                   PromptIcon::kWarning);
}

void MainWindow::FormatCardClicked() {
  if (!area_.IsOpen()) return;
  // The question names the file, so that the card formatted is the one meant.
  const bool sure = prompts_.Ask(
      this, tr("警告"),
      tr("格式化将删除全站记录区内全部数据。\r\n\r\n你确定要执行此操作吗？") + FormatUndoNote() +
          tr("\r\n\r\n记录区文件：") + QDir::toNativeSeparators(chosen_path_),
      PromptIcon::kWarning);
  if (!sure) return;
  CardAction action(this, card_, prompts_);
  if (!action.go()) return;
  const raf::EditResult formatted = raf::FormatArea(area_);
  ClearLists();
  if (Finish(action, formatted.action) && formatted.done() && !mounted_) {
    // A card that was not formatted shows its (empty) tabs at once.
    mounted_ = area_.Mount() == raf::kDone;
    area_.ResetTransferFailure();
    ShowListsPanel(mounted_);
  }
  RefreshSummary();
  RefreshCardState();
}

void MainWindow::RefreshSummary() {
  if (!area_.IsOpen()) return;
  area_name_label_->setText(FileNameOf(chosen_path_));
  if (!mounted_) {
    // An unformatted card (or tables that would not load) has no counts: the
    // tables in memory may still be the last card's.
    job_count_label_->setText(QStringLiteral("0"));
    known_point_count_label_->setText(QStringLiteral("0"));
    usage_gauge_->setValue(0);
    return;
  }
  job_count_label_->setText(QString::number(area_.JobCount()));
  known_point_count_label_->setText(QString::number(area_.RecordCount(raf::kKnownPointFile)));
  const int used = raf::kTotalSlots - static_cast<int>(area_.FreeSlotCount());
  usage_gauge_->setValue(std::clamp(used * 100 / raf::kTotalSlots, 0, 100));
}

void MainWindow::RefreshJobList() {
  const int selected = SelectedLine(job_list_);
  QStringList lines;
  for (int p = 0; p < area_.JobCount(); ++p) lines << Shown(area_.JobListLine(p));
  jobs_->SetLines(std::move(lines));
  Select(job_list_, selected);
}

// The records are read in one pass; each line is formatted when the list
// first draws or searches its row, so a full card's 3072 points cost only
// the rows in view when the card is shown.
void MainWindow::RefreshKnownPointList() {
  known_points_->SetRecords(area_.ListRecords(raf::kKnownPointFile), [](const raf::JobRecord& record) {
    std::string line;
    raf::RecordArea::AppendKnownPointLine(line, record);
    return Shown(line);
  });
  Select(known_point_list_, 0);
}

void MainWindow::RefreshCodeList() {
  QStringList lines;
  for (int p = 0; p < area_.CodeCount(); ++p) lines << Shown(area_.ReadCode(p));
  codes_->SetLines(std::move(lines));
  Select(code_list_, 0);
}

bool MainWindow::Finish(CardAction& action, const raf::ActionName& name, bool noticed) {
  return action.Finish(name, noticed, [this] { return ReloadLists(); }) == CardState::kSynced;
}

bool MainWindow::FinishRead() {
  if (!area_.IsOpen()) return true;
  // A window the main window opened may have acted: undo and redo are read again.
  RefreshUndo();
  return FinishCardAction(this, area_, prompts_, {}, false, [this] { return ReloadLists(); }) ==
         CardState::kSynced;
}

bool MainWindow::ReloadLists() {
  ReloadAfterFailure();
  area_.ResetTransferFailure();
  RefreshUndo();
  return mounted_;
}

// After a failed transfer the tables in memory may be ahead of the file.
// They are loaded again, so that the lists and the next change start from
// what the file holds; if that fails too, the record area stays open but
// unmounted, since writing tables that describe no file would damage it.
void MainWindow::ReloadAfterFailure() {
  area_.ResetTransferFailure();
  if (!mounted_) {
    area_.ClearTables();
    return;
  }
  if (area_.Mount() != raf::kDone) {
    mounted_ = false;
    ShowListsPanel(false);
    ClearLists();
    return;
  }
  RefreshSummary();
  const int job = SelectedLine(job_list_);
  RefreshJobList();
  Select(job_list_, job);
  const int point = SelectedLine(known_point_list_);
  RefreshKnownPointList();
  Select(known_point_list_, point);
  const int code = SelectedLine(code_list_);
  RefreshCodeList();
  Select(code_list_, code);
}

void MainWindow::Notice(const QString& text) { prompts_.Notice(this, text); }

bool MainWindow::Ask(const QString& caption, const QString& text) {
  return prompts_.Ask(this, caption, text, PromptIcon::kQuestion);
}

}  // namespace rafui
