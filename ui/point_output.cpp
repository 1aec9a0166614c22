// The point output window (TForm6): a job's points in an editable grid, saved
// in one of the seven exchange formats.
#include "ui/point_output.h"

#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>

#include "interchange/coordinate_file.h"
#include "interchange/exchange_format.h"
#include "platform/atomic_file.h"
#include "ui/dialog_folders.h"
#include "ui/point_grid.h"
#include "ui/point_grid_common.h"
#include "ui/prompts.h"
#include "ui/push_button.h"
#include "ui/ui_font.h"

namespace rafui {
namespace {

constexpr int kPointNameBytes = 9;  // the widest name MakePointLine takes

raf::ExchangeFormat SaveFormat(int index) {
  return index >= 1 && index <= raf::kFormatCount ? static_cast<raf::ExchangeFormat>(index)
                                                  : raf::ExchangeFormat::kBdt;
}

}  // namespace

TForm6::TForm6(raf::RecordArea& area, Prompts& prompts, raf::FileNo file, QWidget* parent)
    : QDialog(parent), area_(area), prompts_(prompts), file_(file) {
  setObjectName(QStringLiteral("TForm6"));
  setWindowTitle(QString::fromUtf8("输出点坐标"));
  setFixedSize(592, 750);
  setFont(UiFont());
  TakeBackgroundOf(this, parent);

  StringGrid1 = new PointGrid(PointColumns(true), prompts, this);
  StringGrid1->setGeometry(0, 0, 592, 694);
  StringGrid1->horizontalHeader()->setDefaultSectionSize(113);
  StringGrid1->SetHeaderColour(palette().color(QPalette::Window));

  ImButton1 = MakePushButton("ImButton1", "保  存", {177, 711, 75, 26}, this);
  ImButton2 = MakePushButton("ImButton2", "另 存 为", {345, 711, 88, 26}, this);
  connect(ImButton1, &QPushButton::clicked, this, &TForm6::ImButton1Click);
  connect(ImButton2, &QPushButton::clicked, this, &TForm6::ImButton2Click);
}

void TForm6::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!shown_ && !event->spontaneous()) {
    shown_ = true;
    FormShow();
  }
}

void TForm6::FormShow() {
  raf::JobPoints points = raf::ReadJobPoints(area_, file_);
  if (points.result != raf::kDone) {
    // Points read through a failed transfer may be missing or hold zeros:
    // read once more from the reloaded tables, else show none.
    if (FinishCardAction(this, area_, prompts_) == CardState::kReloaded) {
      points = raf::ReadJobPoints(area_, file_);
      if (points.result != raf::kDone) FinishCardAction(this, area_, prompts_, true);
    }
    if (points.result != raf::kDone) points.lines.clear();
  }
  StringGrid1->Model().SetRows(raf::RowsFromLines(points.lines));
  StringGrid1->MoveCursorTo(0, 0);
}

void TForm6::ImButton1Click() { Save(false); }

void TForm6::ImButton2Click() { Save(true); }

void TForm6::Save(bool ask) {
  if (ask || !saved_once_) {
    FileDialogSpec spec;
    spec.filter = QString::fromUtf8(raf::kExportFilter);
    spec.default_suffix = QStringLiteral("BDT");
    spec.directory = CoordinateDialogFolder();
    spec.file_name = save_path_;
    spec.confirm_overwrite = true;
    int index = save_index_;
    const QString path = prompts_.SaveFile(this, spec, index);
    if (path.isEmpty()) return;
    RememberCoordinateFile(path);
    save_path_ = path;
    save_index_ = static_cast<int>(SaveFormat(index));
  }
  StringGrid1->FinishEditing();
  const GridRows grid = StringGrid1->Model().Rows();
  if (!grid.ok) {
    StringGrid1->RefuseRow(
        QString::fromUtf8("第%1行含有代码页936无法表示的字符，无法保存！").arg(grid.bad_row + 1),
        grid.bad_row, kNameColumn);
    return;
  }
  const raf::BuildResult built = raf::BuildPointList(grid.rows);
  if (built.failed_row >= 0) {
    const raf::PointRow& row = grid.rows[built.failed_row];
    StringGrid1->RefuseRow(
        QString::fromUtf8("第%1行的点号或特征码太长，无法保存！").arg(built.failed_row + 1),
        built.failed_row, row.name.size() > kPointNameBytes ? kNameColumn : kCodeColumn);
    return;
  }
  const std::string text = raf::WriteCoordinateText(built.lines, SaveFormat(save_index_));
  const raf::ReplaceResult written =
      raf::ReplaceFileAtomically(save_path_.toStdString(), text);
  if (!written.ok) {
    prompts_.Message(this, QString::fromUtf8("警告"),
                     QString::fromUtf8("无法保存文件，原有文件保持不变！\r\n") +
                         QString::fromStdString(written.message),
                     PromptIcon::kWarning);
    return;
  }
  saved_once_ = true;
}

void OutputPoints(QWidget* parent, raf::RecordArea& area, Prompts& prompts, raf::FileNo file) {
  TForm6 window(area, prompts, file, parent);
  window.exec();
}

}  // namespace rafui
