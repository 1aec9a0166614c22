// 输出点坐标: the point output window, PointOutputWindow: a job's points in
// an editable grid, saved in one of the seven exchange formats.
#include "ui/windows/point_output.h"

#include <QCoreApplication>
#include <QDir>

#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>

#include "interchange/coordinate_file.h"
#include "interchange/exchange_format.h"
#include "platform/atomic_file.h"
#include "interchange/exchange_output.h"
#include "interchange/exchange_text.h"
#include "records/job_record.h"
#include "ui/actions/card_action.h"
#include "ui/dialogs/coordinate_transform_dialog.h"
#include "ui/dialogs/dialog_folders.h"
#include "ui/dialogs/file_filter.h"
#include "ui/dialogs/prompts.h"
#include "ui/grid/point_grid.h"
#include "ui/plot/grid_plot.h"
#include "ui/widgets/push_button.h"
#include "ui/widgets/ui_font.h"

namespace rafui {
namespace {

// Why a save failed, in the window's words.
QString SaveFailureText(raf::ReplaceFailure failure) {
  switch (failure) {
    case raf::ReplaceFailure::kNotAFile:
      return QCoreApplication::translate("rafui::PointOutputWindow",
                                         "所选的不是普通文件（是文件夹或设备）。");
    case raf::ReplaceFailure::kNoAccess:
      return QCoreApplication::translate("rafui::PointOutputWindow",
                                         "没有在该文件夹中写入文件的权限。");
    case raf::ReplaceFailure::kReadOnly:
      return QCoreApplication::translate("rafui::PointOutputWindow",
                                         "该位置只读（存储卡或磁盘处于写保护状态）。");
    case raf::ReplaceFailure::kFull:
      return QCoreApplication::translate("rafui::PointOutputWindow", "磁盘空间不足。");
    case raf::ReplaceFailure::kNoFolder:
      return QCoreApplication::translate("rafui::PointOutputWindow", "该文件夹不存在。");
    case raf::ReplaceFailure::kWriteProtected:
      return QCoreApplication::translate("rafui::PointOutputWindow",
                                         "该文件处于写保护状态（只读），不能覆盖。");
    case raf::ReplaceFailure::kNone:
    case raf::ReplaceFailure::kOther:
      break;
  }
  return QCoreApplication::translate("rafui::PointOutputWindow", "写入文件失败。");
}

constexpr int kPointNameBytes = 9;  // the widest name MakePointLine takes
constexpr int kPlotWidth = 440;     // the plot right of the grid

// The save dialog's index, 1..8; anything else is BDT.
int ValidSaveIndex(int index) {
  return index >= 1 && index <= kDxfWithHeaderIndex ? index : 1;
}
raf::ExchangeFormat SaveFormat(int index) {
  return index == kDxfWithHeaderIndex ? raf::ExchangeFormat::kDxf
                                           : static_cast<raf::ExchangeFormat>(ValidSaveIndex(index));
}
QStringList SaveEncodings() {
  return {QCoreApplication::translate("rafui::PointOutputWindow", "代码页936"),
          QStringLiteral("UTF-8")};
}

}  // namespace

PointOutputWindow::PointOutputWindow(const ShownCard& card, Prompts& prompts, raf::FileNo file,
                                     QWidget* parent)
    : QDialog(parent), card_(card), area_(card.area()), prompts_(prompts), file_(file) {
  setObjectName(QStringLiteral("TForm6"));
  setWindowTitle(tr("输出点坐标"));
  setFixedSize(592 + kPlotWidth + 16, 750);
  setFont(UiFont());
  TakeBackgroundOf(this, parent);

  grid_ = new PointGrid(PointColumns(true), prompts, this);
  grid_->setGeometry(0, 0, 592, 694);
  grid_->horizontalHeader()->setDefaultSectionSize(113);
  grid_->SetHeaderColour(palette().color(QPalette::Window));

  save_button_ = MakePushButton("ImButton1", tr("保  存"), {177, 711, 75, 26}, this);
  save_as_button_ = MakePushButton("ImButton2", tr("另 存 为"), {345, 711, 88, 26}, this);
  connect(save_button_, &QPushButton::clicked, this, &PointOutputWindow::SaveClicked);
  connect(save_as_button_, &QPushButton::clicked, this, &PointOutputWindow::SaveAsClicked);
  // Right of save as, under the grid.
  transform_button_ = MakePushButton("TransformButton", tr("坐标转换"), {470, 711, 96, 26}, this);
  transform_button_->setToolTip(tr("投影、按参数文件或公共点转换要保存的坐标（记录区中的点不变）"));
  connect(transform_button_, &QPushButton::clicked, this, &PointOutputWindow::TransformClicked);

  GridPlotOptions plot;
  plot.mark_of = [this](int row) {
    const bool station = row >= 0 && static_cast<size_t>(row) < row_kinds_.size() &&
                         row_kinds_[row] == static_cast<uint8_t>(raf::RecordKind::kStn);
    return station ? raf::PlotMark::kStation : raf::PlotMark::kPoint;
  };
  point_plot_ = AttachGridPlot(grid_, this, {600, 0, kPlotWidth, 694},
                              {600 + kPlotWidth / 2 - 40, 711, 80, 26}, std::move(plot));
}

void PointOutputWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!shown_ && !event->spontaneous()) {
    shown_ = true;
    ReadCardOnFirstShow();
  }
}

void PointOutputWindow::ReadCardOnFirstShow() {
  raf::JobPoints points = raf::ReadJobPoints(area_, file_);
  if (points.result != raf::kDone) {
    // Points read through a failed transfer may be missing or hold zeros:
    // read once more from the reloaded tables, else show none.
    if (FinishCardAction(this, area_, prompts_, {}) == CardState::kReloaded) {
      points = raf::ReadJobPoints(area_, file_);
      if (points.result != raf::kDone) FinishCardAction(this, area_, prompts_, {}, true);
    }
    if (points.result != raf::kDone) points = {};
  }
  row_kinds_ = std::move(points.kinds);
  grid_->Model().SetRows(raf::RowsFromLines(points.lines));
  grid_->MoveCursorTo(0, 0);
}

void PointOutputWindow::SaveClicked() { Save(false); }

void PointOutputWindow::SaveAsClicked() { Save(true); }

bool PointOutputWindow::ChooseFile() {
  FileDialogSpec spec;
  spec.filter = ShownFilter(kExportDialogFilter);
  spec.encodings = SaveEncodings();
  int encoding = save_encoding_;
  spec.encoding_index = &encoding;
  // The extension follows the entry chosen in the dialog; this is the one
  // it opens on.
  spec.default_suffix = FilterSuffix(spec.filter, save_index_);
  spec.directory = CoordinateDialogFolder();
  spec.file_name = save_path_;
  spec.confirm_overwrite = true;
  // The card's own file, under whatever name reaches it, is refused before
  // the dialog asks about replacing it: the save would replace the card.
  spec.refuse = [this](const QString& path) {
    return card_.IsCardFile(path.toStdString())
               ? tr("不能保存到记录区文件本身，请另选文件名！")
               : QString();
  };
  int index = save_index_;
  const QString path = prompts_.SaveFile(this, spec, index);
  if (path.isEmpty()) return false;
  if (const QString refused = spec.refuse(path); !refused.isEmpty()) {
    // Every Prompts refuses it in the dialog already; the card is worth
    // the second look.
    prompts_.Message(this, tr("警告"), refused, PromptIcon::kWarning);
    return false;
  }
  RememberCoordinateFile(path);
  save_path_ = path;
  save_index_ = ValidSaveIndex(index);
  save_encoding_ = encoding == 1 ? 1 : 0;
  return true;
}

void PointOutputWindow::Save(bool ask) {
  if ((ask || !saved_once_) && !ChooseFile()) return;
  const bool header = save_index_ == kDxfWithHeaderIndex;
  const bool utf8 = save_encoding_ == 1;
  if (header && utf8) {
    prompts_.Message(this, tr("警告"), tr("含代码页的DXF文件注明代码页936，只能按代码页936保存！"),
                     PromptIcon::kWarning);
    return;
  }
  const std::optional<std::vector<raf::PointLine>> lines = GridLines();
  if (!lines) return;
  const std::string bytes = raf::ExchangeFileBytes(
      *lines, {SaveFormat(save_index_),
                    utf8 ? raf::TextEncoding::kUtf8 : raf::TextEncoding::kCp936, header});
  const raf::ReplaceResult written = raf::ReplaceFileAtomically(save_path_.toStdString(), bytes);
  if (!written.ok) {
    prompts_.Message(this, tr("警告"),
                     tr("无法保存文件，原有文件保持不变！\r\n") +
                         QDir::toNativeSeparators(save_path_) + tr("：") +
                         SaveFailureText(written.failure),
                     PromptIcon::kWarning);
    return;
  }
  saved_once_ = true;
}

void PointOutputWindow::TransformClicked() {
  const QString done = TransformGrid(this, prompts_, *grid_);
  if (!done.isEmpty()) setWindowTitle(tr("输出点坐标 - ") + done);
}

std::optional<std::vector<raf::PointLine>> PointOutputWindow::GridLines() {
  grid_->FinishEditing();
  const GridRows grid = grid_->Model().Rows();
  if (!grid.ok) {
    grid_->RefuseRow(tr("第%1行含有代码页936无法表示的字符，无法保存！").arg(grid.bad_row + 1),
                     grid.bad_row, kNameColumn);
    return std::nullopt;
  }
  raf::BuildResult built = raf::BuildPointList(grid.rows);
  if (built.failed_row >= 0) {
    const raf::PointRow& row = grid.rows[built.failed_row];
    grid_->RefuseRow(tr("第%1行的点号或特征码太长，无法保存！").arg(built.failed_row + 1),
                     built.failed_row,
                     row.name.size() > kPointNameBytes ? kNameColumn : kCodeColumn);
    return std::nullopt;
  }
  return std::move(built.lines);
}

void OutputPoints(QWidget* parent, const ShownCard& card, Prompts& prompts, raf::FileNo file) {
  PointOutputWindow window(card, prompts, file, parent);
  window.exec();
}

}  // namespace rafui
