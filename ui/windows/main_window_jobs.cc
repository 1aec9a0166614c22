// The main window's jobs tab: view, new, delete, rename, typed points and
// the import into the selected job.
#include <QListView>

#include "store/cp936.h"
#include "records/job_record.h"
#include "ui/actions/append_record_checked.h"
#include "ui/dialogs/input_coordinate_dialog.h"
#include "ui/dialogs/input_text_dialog.h"
#include "ui/widgets/line_list_model.h"
#include "ui/windows/main_window.h"
#include "ui/actions/next_point_name.h"
#include "ui/windows/secondary_windows.h"
#include "ui/widgets/typed_text.h"

namespace rafui {

void TForm1::ViewJOBButtonClick() {
  const int i = SelectedLine(JOBListBox);
  if (i < 0) return;
  ViewJob(this, area_, prompts_, area_.JobAtPosition(i));
  // The viewer may have deleted records: their counts and the slots in use
  // have changed.
  RefreshJobList();
  RefreshSummary();
  FinishAction();
}

void TForm1::NewJOBButtonClick() {
  std::string name;
  if (InputText(this, QString::fromUtf8("新建工作文件"), QString::fromUtf8("输入文件名："), name,
                raf::kMaxNameLength) != 1) {
    return;
  }
  if (!BeginAction()) return;
  if (area_.FindJob(name) != raf::kEndOfList) {
    Notice("有文件重名，创建文件失败！");
  } else {
    const uint8_t job = area_.CreateJob(name);
    if (job == raf::kEndOfList) {
      Notice("创建文件失败！");
    } else if (job != raf::kTransferFailed) {
      NameAction({raf::action_kind::kJobNew, {raf::ShowCp936(name)}});
      jobs_->Append(Shown(area_.JobListLine(area_.JobCount() - 1)));
      Select(JOBListBox, jobs_->rowCount() - 1);
      RefreshSummary();
    }
  }
  FinishAction();
}

void TForm1::DelJOBButtonClick() {
  const int i = SelectedLine(JOBListBox);
  if (i < 0) return;
  const QString name = Shown(area_.JobName(area_.JobAtPosition(i)));
  if (!Ask("工作文件", QString::fromUtf8("删除工作文件%1吗？").arg(name))) return;
  if (!BeginAction()) return;
  NameAction({raf::action_kind::kJobDel, {name.toStdString()}});
  if (area_.DeleteJob(static_cast<uint8_t>(i)) == raf::kDone) {
    RefreshSummary();
    RemoveAndReselect(JOBListBox, jobs_, i);
  }
  FinishAction();
}

void TForm1::RenameJOBButtonClick() {
  const int i = SelectedLine(JOBListBox);
  if (i < 0) return;
  std::string name;
  if (InputText(this, QString::fromUtf8("工作文件改名"), QString::fromUtf8("输入新文件名："),
                name, raf::kMaxNameLength) != 1) {
    return;
  }
  if (!BeginAction()) return;
  // The selected job's own name counts as taken too, in any letter case.
  if (area_.FindJob(name) != raf::kEndOfList) {
    Notice("有同名文件,无法重命名！");
  } else {
    NameAction({raf::action_kind::kJobRen,
                {raf::ShowCp936(area_.JobName(area_.JobAtPosition(i))), raf::ShowCp936(name)}});
    area_.RenameJob(area_.JobAtPosition(i), name);
    jobs_->Replace(i, Shown(area_.JobListLine(i)));
  }
  FinishAction();
}

int TForm1::InputPoints(raf::FileNo file, const char* caption, bool& noticed) {
  int stored = 0;
  raf::Point point;
  point.name = OfferedPointName(area_, file);
  const std::string target = file == raf::kKnownPointFile ? std::string(raf::kKnownTarget)
                                                          : raf::ShowCp936(area_.JobName(file));
  // Each point is an action of its own: the card is free between them, and
  // each is checked against what the lists show. The typed point goes to
  // its record as the dialog made it.
  while (InputCoordinate(this, QString::fromUtf8(caption), false, point) == 1) {
    if (!BeginAction()) break;
    NameAction({raf::action_kind::kPoint, {target, raf::ShowCp936(point.name)}});
    const raf::JobRecord record = raf::PointRecord(point);
    if (!AppendRecordChecked(this, area_, prompts_, file, record)) {
      noticed = area_.HadTransferFailure();
      FinishAction(noticed);
      break;
    }
    if (!FinishAction()) break;
    ++stored;
    if (file == raf::kKnownPointFile) known_points_->Append(Shown(raf::KnownLineOf(record)));
    RefreshSummary();
    NextPointName(point.name);
  }
  return stored;
}

void TForm1::InputCoordToJOBButtonClick() {
  const int i = SelectedLine(JOBListBox);
  if (i < 0) return;
  const raf::FileNo job = area_.JobAtPosition(i);
  bool noticed = false;
  if (area_.RecordCount(job) >= raf::kMaxRecordsPerFile) {
    Notice("文件已满！");
  } else if (InputPoints(job, "工作文件", noticed) > 0) {
    RefreshJobList();
  }
}

void TForm1::ImportCoordButtonClick() {
  const int i = SelectedLine(JOBListBox);
  if (i < 0) return;
  const raf::FileNo job = area_.JobAtPosition(i);
  if (area_.RecordCount(job) > raf::kMaxRecordsPerFile - 1) {
    Notice("文件已满！");
  } else if (ImportCoordinates(this, area_, prompts_, job, import_format_index_) == 1) {
    RefreshJobList();
    RefreshSummary();
  }
  FinishAction();
}

}  // namespace rafui
