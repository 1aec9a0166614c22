// The coordinate edit window (TForm4) and the import that opens it: the open
// dialog, the file read into the grid, and OK storing the complete rows.
#include "ui/coordinate_edit.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>

#include "interchange/coordinate_file.h"
#include "interchange/point_line.h"
#include "platform/cp936.h"
#include "records/job_record.h"
#include "store/fixed_value.h"
#include "ui/append_record_checked.h"
#include "ui/dialog_folders.h"
#include "ui/point_grid.h"
#include "ui/point_grid_common.h"
#include "ui/prompts.h"
#include "ui/push_button.h"
#include "ui/ui_font.h"
#include "ui/secondary_windows.h"

namespace rafui {
namespace {

// The column of the first coordinate of `row` that CheckRowRanges refused.
int RefusedColumn(const raf::PointRow& row, const std::string& value) {
  if (raf::TrimText(row.n) == value) return kNColumn;
  if (raf::TrimText(row.e) == value) return kEColumn;
  if (raf::TrimText(row.z) == value) return kZColumn;
  return kNColumn;
}

}  // namespace

TForm4::TForm4(raf::RecordArea& area, Prompts& prompts, const QString& path,
               raf::ExchangeFormat format, raf::FileNo target, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      area_(area),
      prompts_(prompts),
      target_(target) {
  setObjectName(QStringLiteral("TForm4"));
  setWindowTitle(QString::fromUtf8("坐标编辑"));
  setFixedSize(497, 632);
  setFont(UiFont());
  TakeBackgroundOf(this, parent);

  StringGrid1 = new PointGrid(PointColumns(false), prompts, this);
  StringGrid1->setGeometry(0, 0, 497, 577);
  StringGrid1->horizontalHeader()->setDefaultSectionSize(118);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->SetHeaderColour(palette().color(QPalette::Window));

  ImButton1 = MakePushButton("ImButton1", "确  定", {136, 592, 80, 26}, this);
  ImButton2 = MakePushButton("ImButton2", "取  消", {288, 592, 80, 26}, this);
  connect(ImButton1, &QPushButton::clicked, this, &TForm4::ImButton1Click);
  connect(ImButton2, &QPushButton::clicked, this, &TForm4::ImButton2Click);

  FormCreate(path, format);
  StringGrid1->MoveCursorTo(0, 0);
}

void TForm4::FormCreate(const QString& path, raf::ExchangeFormat format) {
  const raf::ReadResult read = raf::ReadCoordinateFile(path.toStdString(), format);
  QWidget* owner = parentWidget();
  const QString warning = QString::fromUtf8("警告");
  switch (read.status) {
    case raf::ReadStatus::kRead:
      StringGrid1->Model().SetRows(raf::RowsFromLines(read.lines));
      return;
    case raf::ReadStatus::kLayoutMismatch:
      prompts_.Message(owner, warning, QString::fromUtf8(raf::kLayoutMismatchMessage),
                       PromptIcon::kWarning);
      return;
    case raf::ReadStatus::kImportError:
      prompts_.Message(owner, warning, QString::fromUtf8(raf::kImportErrorMessage),
                       PromptIcon::kWarning);
      // Then the failure in its own words, as the application reports errors.
      prompts_.Message(owner, QGuiApplication::applicationDisplayName(),
                       QString::fromStdString(read.detail), PromptIcon::kWarning);
      return;
  }
}

void TForm4::ImButton1Click() {
  StringGrid1->FinishEditing();
  const GridRows grid = StringGrid1->Model().Rows();
  if (!grid.ok) {
    StringGrid1->RefuseRow(
        QString::fromUtf8("第%1行含有代码页936无法表示的字符，无法导入！").arg(grid.bad_row + 1),
        grid.bad_row, kNameColumn);
    return;
  }
  if (raf::RangeCheck check = raf::CheckRowRanges(grid.rows); check.row >= 0) {
    const int column = RefusedColumn(grid.rows[check.row], check.value);
    check.value = raf::ShowCp936(check.value);  // the message is UTF-8
    StringGrid1->RefuseRow(QString::fromStdString(raf::RangeCheckMessage(check)), check.row,
                           column);
    return;
  }
  edit_result_ = 1;
  area_.ResetTransferFailure();
  bool transfer_noticed = false;
  for (size_t r = 0; r < grid.rows.size(); ++r) {
    const raf::PointRow& row = grid.rows[r];
    const std::string name = raf::TrimText(row.name);
    const std::string n = raf::TrimText(row.n);
    const std::string e = raf::TrimText(row.e);
    if (name.empty() || n.empty() || e.empty()) continue;
    const raf::JobRecord record = raf::PointRecord(
        name, raf::ParseFixed(n), raf::ParseFixed(e), raf::ParseFixed(raf::TrimText(row.z)));
    if (!AppendRecordChecked(this, area_, prompts_, target_, record)) {
      // A full card or file stored nothing of this row. After a failed
      // transfer the card may hold part of it, so the caller must refresh.
      transfer_noticed = area_.HadTransferFailure();
      if (r == 0 && !transfer_noticed) edit_result_ = 0;
      break;
    }
  }
  FinishCardAction(this, area_, prompts_, transfer_noticed);
  accept();
}

void TForm4::ImButton2Click() {
  edit_result_ = 0;
  reject();
}

int ImportCoordinates(QWidget* parent, raf::RecordArea& area, Prompts& prompts,
                      raf::FileNo file, int& format_index) {
  if (format_index < 1 || format_index > raf::kReadableFormatCount) format_index = 1;
  FileDialogSpec spec;
  spec.filter = QString::fromUtf8(raf::kImportFilter);
  spec.default_suffix = QStringLiteral("BDT");
  spec.directory = CoordinateDialogFolder();
  const QString path = prompts.OpenFile(parent, spec, format_index);
  if (path.isEmpty()) return 0;
  RememberCoordinateFile(path);
  if (format_index < 1 || format_index > raf::kReadableFormatCount) format_index = 1;
  TForm4 window(area, prompts, path, static_cast<raf::ExchangeFormat>(format_index), file,
                parent);
  window.exec();
  return window.EditResult();
}

}  // namespace rafui
