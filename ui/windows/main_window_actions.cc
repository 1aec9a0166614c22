// The main window's part in making every action one journaled write burst:
// the card opened under the write-back layer, the undo link of the summary
// panel and the question asked on selection when an action was interrupted.
#include <QPushButton>

#include "ui/actions/card_action.h"
#include "ui/windows/main_window.h"
#include "ui/dialogs/prompts.h"

namespace rafui {

void TForm1::OpenCard(std::unique_ptr<raf::AreaFile> file, const QString& path) {
  auto layer = std::make_unique<raf::WriteBackAreaFile>(std::move(file));
  // A card that answers slowly gets ten tries, as the signature test does.
  for (int tries = 1; !layer->Loaded() && tries < 10; ++tries) layer->Reload();
  layer_ = layer.get();
  area_.OpenArea(std::move(layer));
  actions_ = std::make_unique<raf::CardActions>(
      path.toStdString(), raf::JournalChoice{JournalEnabledSetting(), {}});
  BindCardActions(area_, {layer_, actions_.get()});
}

void TForm1::SetJournalEnabled(bool enabled) {
  SetJournalEnabledSetting(enabled);
  if (actions_ != nullptr) {
    actions_ = std::make_unique<raf::CardActions>(actions_->image_path(),
                                                  raf::JournalChoice{enabled, {}});
    BindCardActions(area_, {layer_, actions_.get()});
  }
  RefreshUndo();
}

void TForm1::CloseCard() {
  UnbindCardActions(area_);
  area_.CloseArea();
  layer_ = nullptr;
  actions_.reset();
  if (UndoButton != nullptr) {
    UndoButton->setEnabled(false);
    UndoButton->setToolTip(QString());
  }
}

QString TForm1::FormatUndoNote() const {
  if (actions_ == nullptr || !actions_->journaled()) return QString();
  return QString::fromUtf8("\r\n\r\n格式化只改写记录区的表格，格式化后仍可用“撤销”找回全部数据。");
}

void TForm1::OfferRecovery() {
  if (layer_ == nullptr || !layer_->Loaded()) return;
  raf::WriteBackAreaFile& layer = *layer_;
  const raf::CardCondition condition = actions_->Inspect([&layer](std::vector<uint8_t>& bytes) {
    bytes = layer.Current();
    return true;
  });
  if (!condition.damaged.empty()) {
    prompts_.Message(this, QString::fromUtf8("选取记录区"),
                     QString::fromUtf8("操作日志中有 %1 个文件已损坏，不会被使用：\r\n%2")
                         .arg(condition.damaged.size())
                         .arg(QString::fromStdString(condition.damaged.front())),
                     PromptIcon::kWarning);
  }
  if (!condition.interrupted) return;
  const raf::JournalEntry& e = *condition.interrupted;
  const bool restore = Ask(
      "选取记录区",
      QString::fromUtf8("记录区上的操作“%1”（%2）没有完成，可能是写入时存储卡被拔出或程序中断。"
                        "\r\n\r\n现在把记录区恢复到该操作之前的状态吗？")
          .arg(QString::fromStdString(e.words), QString::fromStdString(raf::EntryTime(e))));
  if (!restore) return;
  std::string why;
  const raf::UndoStep step{e, true};
  if (!raf::CardActions::ApplyUndo(layer, step, &why)) {
    prompts_.Message(this, QString::fromUtf8("选取记录区"),
                     QString::fromUtf8("无法恢复：%1").arg(QString::fromStdString(why)),
                     PromptIcon::kWarning);
    return;
  }
  NameAction(raf::CardActions::UndoWords(step));
  FinishAction(false, e.sequence);
}

void TForm1::RefreshUndo() {
  if (UndoButton == nullptr) return;
  std::optional<raf::UndoStep> step;
  if (actions_ != nullptr && layer_ != nullptr && layer_->Loaded()) {
    step = actions_->NextUndo(layer_->Current(), nullptr);
  }
  UndoButton->setEnabled(step.has_value());
  UndoButton->setToolTip(step ? QString::fromUtf8("撤销：%1（%2）")
                                    .arg(QString::fromStdString(step->entry.words),
                                         QString::fromStdString(raf::EntryTime(step->entry)))
                              : QString());
}

void TForm1::UndoButtonClick() {
  if (actions_ == nullptr || layer_ == nullptr) return;
  std::string why;
  const std::optional<raf::UndoStep> step = actions_->NextUndo(layer_->Current(), &why);
  if (!step) {
    RefreshUndo();
    return;
  }
  const QString words = QString::fromStdString(step->entry.words);
  const QString question =
      step->recovery
          ? QString::fromUtf8("把记录区恢复到未完成的操作“%1”之前的状态吗？").arg(words)
          : QString::fromUtf8("撤销操作“%1”（%2）吗？")
                .arg(words, QString::fromStdString(raf::EntryTime(step->entry)));
  if (!Ask("撤销", question)) return;
  RunUndo(*step);
}

void TForm1::RunUndo(const raf::UndoStep& step) {
  std::string why;
  if (!raf::CardActions::ApplyUndo(*layer_, step, &why)) {
    prompts_.Message(this, QString::fromUtf8("撤销"),
                     QString::fromUtf8("无法撤销：%1").arg(QString::fromStdString(why)),
                     PromptIcon::kWarning);
    RefreshUndo();
    return;
  }
  NameAction(raf::CardActions::UndoWords(step));
  const bool done = FinishAction(false, step.entry.sequence);
  // The bytes changed beneath the store: its tables are read again and every
  // list is rebuilt. The image before a format may carry no signature.
  area_.ResetTransferFailure();
  mounted_ = done && area_.IsFormatted() == 1 && area_.Mount() == raf::kDone;
  area_.ResetTransferFailure();
  ShowListsPanel(mounted_);
  if (mounted_) {
    RefreshSummary();
    RefreshJobList();
    RefreshKnownPointList();
    RefreshCodeList();
  } else {
    ClearLists();
  }
  RefreshUndo();
}

}  // namespace rafui
