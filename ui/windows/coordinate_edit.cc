// 坐标编辑: the coordinate edit window, CoordinateEditWindow, and the import
// that opens it: the open dialog, the file read into the grid, and OK storing the complete rows.
#include "session/card_edits.h"
#include "ui/actions/card_action.h"
#include "ui/actions/edit_refusals.h"
#include "ui/widgets/shown_text.h"
#include "ui/windows/coordinate_edit.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>

#include "interchange/coordinate_file.h"
#include "records/point_line.h"
#include "store/cp936.h"
#include "records/job_record.h"
#include "store/fixed_value.h"
#include "ui/actions/card_notices.h"
#include "ui/actions/import_reasons.h"
#include "ui/plot/grid_plot.h"
#include "ui/dialogs/coordinate_transform_dialog.h"
#include "ui/dialogs/dialog_folders.h"
#include "ui/dialogs/file_filter.h"
#include "ui/grid/point_grid.h"
#include "ui/dialogs/prompts.h"
#include "ui/widgets/push_button.h"
#include "ui/widgets/ui_font.h"
#include "ui/windows/secondary_windows.h"

namespace rafui {
namespace {

constexpr int kPlotWidth = 400;  // the plot right of the grid

// The grid column of what CheckRowRanges refused.
int RefusedColumn(raf::RowField field) {
  switch (field) {
    case raf::RowField::kName:
      return kNameColumn;
    case raf::RowField::kE:
      return kEColumn;
    case raf::RowField::kZ:
      return kZColumn;
    default:
      return kNColumn;
  }
}

}  // namespace

CoordinateEditWindow::CoordinateEditWindow(const ShownCard& card, Prompts& prompts,
                                           const QString& path, raf::ExchangeFormat format,
                                           raf::FileNo target, QWidget* parent,
                                           raf::TextEncoding encoding)
    : CoordinateEditWindow(card, prompts, ReadForImport(parent, prompts, path, format, encoding),
                           target, parent) {}

CoordinateEditWindow::CoordinateEditWindow(const ShownCard& card, Prompts& prompts,
                                           const ImportRead& read, raf::FileNo target,
                                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      card_(card),
      area_(card.area()),
      prompts_(prompts),
      target_(target) {
  Build(parent);
  Show(read);
}

void CoordinateEditWindow::Build(QWidget* parent) {
  setObjectName(QStringLiteral("TForm4"));
  setWindowTitle(tr("坐标编辑"));
  setFixedSize(497 + kPlotWidth + 16, 632);
  setFont(UiFont());
  TakeBackgroundOf(this, parent);

  grid_ = new PointGrid(PointColumns(false), prompts_, this);
  grid_->setGeometry(0, 0, 497, 577);
  grid_->horizontalHeader()->setDefaultSectionSize(118);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->SetHeaderColour(palette().color(QPalette::Window));
  grid_->Model().SetFlagRefusedRows(true);  // red rows, the reason as tooltip

  ok_button_ = MakePushButton("ImButton1", tr("确  定"), {136, 592, 80, 26}, this);
  cancel_button_ = MakePushButton("ImButton2", tr("取  消"), {288, 592, 80, 26}, this);
  connect(ok_button_, &QPushButton::clicked, this, &CoordinateEditWindow::OkClicked);
  connect(cancel_button_, &QPushButton::clicked, this, &CoordinateEditWindow::CancelClicked);
  // Right of cancel, under the grid; the two buttons keep their places.
  swap_button_ = MakePushButton("ImButton3", tr("N/E 互换"), {400, 592, 80, 26}, this);
  swap_button_->setToolTip(tr("交换每一行的N和E坐标，再按一次换回"));
  connect(swap_button_, &QPushButton::clicked, this, &CoordinateEditWindow::SwapNeClicked);
  // Left of OK, under the grid.
  transform_button_ = MakePushButton("TransformButton", tr("坐标转换"), {16, 592, 96, 26}, this);
  transform_button_->setToolTip(tr("投影、按参数文件或公共点转换网格中的坐标"));
  connect(transform_button_, &QPushButton::clicked, this, &CoordinateEditWindow::TransformClicked);
  GridPlotOptions plot;
  plot.flag_refused_rows = true;
  point_plot_ = AttachGridPlot(grid_, this, {505, 0, kPlotWidth, 577},
                              {505 + kPlotWidth / 2 - 40, 592, 80, 26}, std::move(plot));
}

// The rows into the grid, and how they were read into the title.
void CoordinateEditWindow::Show(const ImportRead& read) {
  grid_->Model().SetRowCheck(read.check);
  if (read.ok) grid_->Model().SetRows(read.rows);
  how_ = read.how;
  done_ = read.done;
  ShowTitle();
  grid_->MoveCursorTo(0, 0);
}

void CoordinateEditWindow::ShowTitle() {
  QString title = tr("坐标编辑");
  for (const QString& part : {how_, done_}) {
    if (!part.isEmpty()) title += QStringLiteral(" - ") + part;
  }
  setWindowTitle(title);
}

std::optional<std::vector<raf::CheckedRow>> CoordinateEditWindow::CheckedGrid() {
  grid_->FinishEditing();
  const GridRows grid = grid_->Model().Rows();
  if (!grid.ok) {
    grid_->RefuseRow(tr("第%1行含有代码页936无法表示的字符，无法导入！").arg(grid.bad_row + 1),
                     grid.bad_row, kNameColumn);
    return std::nullopt;
  }
  // The rows are checked once, by the rule the grid shows red (and a
  // complete row whose N or E is no number, which would be stored at 0):
  // the refusal is shown on its row before the card is taken, and the
  // points stored are the ones this check made.
  std::vector<raf::CheckedRow> checked;
  const raf::EditResult refused =
      raf::CheckEditedRows(grid.rows, grid_->Model().RowCheck(), checked);
  if (!refused.done()) {
    const int column = refused.refusal == raf::EditRefusal::kNoNumber
                           ? (refused.field == raf::RowField::kN ? kNColumn : kEColumn)
                           : RefusedColumn(refused.field);
    grid_->RefuseRow(RefusalText(refused), refused.row, column);
    return std::nullopt;
  }
  return checked;
}

void CoordinateEditWindow::OkClicked() {
  const std::optional<std::vector<raf::CheckedRow>> checked = CheckedGrid();
  if (!checked) return;
  // The window stays open when the card may not be changed now, or changed
  // under it: OK stores the rows once the user tries again.
  const std::string target_name =
      target_ == raf::kKnownPointFile ? std::string() : area_.JobName(target_);
  CardAction action(this, card_, prompts_);
  if (!action.go()) return;
  // Changed by another program meanwhile: the rows go into the same job,
  // found by its name on the card read again; a job gone keeps the rows
  // here, said why once the card is free again.
  if (action.fresh()) {
    const std::optional<raf::FileNo> again = raf::FindJobAgain(area_, target_, target_name);
    if (!again) {
      action.Abandon();
      prompts_.Notice(this, ShownText(kJobGoneNotice));
      return;
    }
    target_ = *again;
  }
  StoreRows(action, *checked);
  accept();
}

void CoordinateEditWindow::StoreRows(CardAction& action,
                                     const std::vector<raf::CheckedRow>& checked) {
  edit_result_ = 1;
  area_.ResetTransferFailure();
  // The rows are stored as raf's import stores them; a row that does not
  // fit stops the store there, with the notice of why (a failed transfer
  // is told when the action ends).
  const raf::EditResult stored = raf::ImportRows(area_, target_, checked);
  if (!stored.done()) {
    NoticeRefusal(this, prompts_, stored);
    // After a failed transfer the card may hold part of a row, so the
    // caller must refresh.
    const bool failed =
        stored.refusal == raf::EditRefusal::kTransferFailed || area_.HadTransferFailure();
    if (stored.count == 0 && !failed) edit_result_ = 0;
  }
  action.Finish(stored.action);
}

void CoordinateEditWindow::SwapNeClicked() {
  // A cell still being edited is swapped with what it shows.
  grid_->FinishEditing();
  grid_->Model().SwapColumns(kNColumn, kEColumn);
}

void CoordinateEditWindow::TransformClicked() {
  const QString done = TransformGrid(this, prompts_, *grid_);
  if (done.isEmpty()) return;
  done_ = done;
  ShowTitle();
}

void CoordinateEditWindow::CancelClicked() {
  edit_result_ = 0;
  reject();
}

int ImportCoordinates(QWidget* parent, const ShownCard& card, Prompts& prompts,
                      raf::FileNo file, int& format_index) {
  const auto known = [](int index) {
    return index >= 1 && (index <= raf::kReadableFormatCount || index == kRecogniseFormatIndex ||
                          raf::IsInstrumentFormat(static_cast<raf::ExchangeFormat>(index)));
  };
  if (!known(format_index)) format_index = 1;
  FileDialogSpec spec;
  spec.filter = ShownFilter(kImportDialogFilter);
  spec.default_suffix = QStringLiteral("BDT");
  spec.directory = CoordinateDialogFolder();
  int encoding = 0;
  spec.encodings = OpenEncodings();
  spec.encoding_index = &encoding;
  const QString path = prompts.OpenFile(parent, spec, format_index);
  if (path.isEmpty()) return 0;
  RememberCoordinateFile(path);
  if (!known(format_index)) format_index = 1;
  RememberImportEntry(format_index);
  if (format_index == kRecogniseFormatIndex) {
    // Nothing recognised, or a tie the user would not settle: no window.
    const ImportRead read = ReadForImport(parent, prompts, path, std::nullopt, OpenEncoding(encoding));
    if (!read.ok) return 0;
    CoordinateEditWindow window(card, prompts, read, file, parent);
    window.exec();
    return window.EditResult();
  }
  CoordinateEditWindow window(card, prompts, path, static_cast<raf::ExchangeFormat>(format_index),
                              file, parent, OpenEncoding(encoding));
  window.exec();
  return window.EditResult();
}

}  // namespace rafui
