// The main window's known-points and feature-codes tabs.
#include "platform/cp936.h"
#include <QListView>
#include <algorithm>

#include "ui/dialogs/input_text_dialog.h"
#include "ui/widgets/line_list_model.h"
#include "ui/windows/main_window.h"
#include "ui/windows/secondary_windows.h"
#include "ui/widgets/typed_text.h"

namespace rafui {

void TForm1::InputKnownCoordButtonClick() {
  bool noticed = false;
  if (known_points_->rowCount() >= raf::kMaxRecordsPerFile) {
    Notice("已知点文件已满！");
  } else if (const int stored = InputPoints(raf::kKnownPointFile, "已知点", noticed);
             stored > 0) {
    NameAction("input " + std::to_string(stored) + (stored == 1 ? " point" : " points") +
               " into the known points");
    // Back into record order: a new record may have taken the slot of a
    // deleted one inside the sequence.
    RefreshKnownPointList();
  }
  FinishAction(noticed);
}

void TForm1::ImportKnownCoordButtonClick() {
  if (known_points_->rowCount() >= raf::kMaxRecordsPerFile) {
    Notice("已知点文件已满！");
  } else if (ImportCoordinates(this, area_, prompts_, raf::kKnownPointFile, ImportFormatIndex) ==
             1) {
    RefreshKnownPointList();
    RefreshSummary();
  }
  FinishAction();
}

void TForm1::DelCoordButtonClick() {
  const int i = SelectedLine(KnownCoordListBox);
  if (i < 0) return;
  const uint16_t record = static_cast<uint16_t>(i);
  const QString name = Shown(area_.RecordName(raf::kKnownPointFile, record));
  if (!Ask("已知点", QString::fromUtf8("删除点号%1吗？").arg(name))) return;
  NameAction("rec-del --known " + std::to_string(i + 1) + " (" + name.toStdString() + ")");
  if (area_.DeleteRecord(raf::kKnownPointFile, record) == raf::kDone) {
    RefreshSummary();
    RemoveAndReselect(KnownCoordListBox, known_points_, i);
  }
  FinishAction();
}

void TForm1::DelAllKnownPtButtonClick() {
  if (known_points_->rowCount() == 0) return;
  if (!Ask("已知点", QString::fromUtf8("删除全部已知点吗？"))) return;
  NameAction("known-clear");
  area_.DeleteJob(raf::kKnownPointFile);
  known_points_->Clear();
  RefreshSummary();
  FinishAction();
}

void TForm1::InputCodeButtonClick() {
  std::string code;
  std::string added;
  while (InputText(this, QString::fromUtf8("特征码"), QString::fromUtf8("输入特征码："), code,
                   raf::kCodeSize) == 1) {
    raf::CodeBytes bytes{};
    std::copy_n(code.begin(), std::min(code.size(), bytes.size()), bytes.begin());
    const uint8_t number = area_.AddCode(bytes);
    if (number == raf::kEndOfList) {
      Notice("特征码库已满，无法再输入!");
      break;
    }
    if (number == raf::kTransferFailed) break;
    added += (added.empty() ? "code-add " : " ") + raf::ShowCp936(code);
    NameAction(added);
    codes_->Append(Shown(area_.ReadCode(area_.CodeCount() - 1)));
    Select(CodeListBox, codes_->rowCount() - 1);
    code.clear();
  }
  FinishAction();
}

void TForm1::DelCodeButtonClick() {
  const int i = SelectedLine(CodeListBox);
  if (i < 0) return;
  NameAction("code-del " + std::to_string(i + 1));
  if (area_.DeleteCode(i) == raf::kDone) RemoveAndReselect(CodeListBox, codes_, i);
  FinishAction();
}

void TForm1::ClearCodeListButtonClick() {
  if (codes_->rowCount() == 0) return;
  if (!Ask("特征码", QString::fromUtf8("删除所有特征码吗？"))) return;
  NameAction("code-clear");
  area_.ClearCodes();
  codes_->Clear();
  FinishAction();
}

}  // namespace rafui
