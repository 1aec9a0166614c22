#include "ui/actions/card_action.h"

#include <QSettings>
#include <map>

#include "platform/same_file.h"

namespace rafui {
namespace {

std::map<const raf::RecordArea*, CardActionBinding>& Bindings() {
  static std::map<const raf::RecordArea*, CardActionBinding> bindings;
  return bindings;
}

}  // namespace

void BindCardActions(const raf::RecordArea& area, CardActionBinding binding) {
  Bindings()[&area] = binding;
}

void UnbindCardActions(const raf::RecordArea& area) { Bindings().erase(&area); }

CardActionBinding BoundCardActions(const raf::RecordArea& area) {
  const auto it = Bindings().find(&area);
  return it == Bindings().end() ? CardActionBinding{} : it->second;
}

raf::ActionResult EndCardAction(raf::RecordArea& area, const std::string& words,
                                uint64_t undoes) {
  const CardActionBinding bound = BoundCardActions(area);
  if (bound.layer == nullptr || bound.actions == nullptr) {
    const bool synced = area.SyncArea() == raf::kDone;
    return {synced ? raf::ActionEnd::kDone : raf::ActionEnd::kTransferFailed, {}};
  }
  return bound.actions->End(*bound.layer, words.empty() ? "rafdesk change" : words, undoes);
}

bool JournalEnabledSetting() {
  const QSettings settings(QStringLiteral("rafdesk"), QStringLiteral("rafdesk"));
  return settings.value(QStringLiteral("journal/enabled"), true).toBool();
}

void SetJournalEnabledSetting(bool enabled) {
  QSettings settings(QStringLiteral("rafdesk"), QStringLiteral("rafdesk"));
  settings.setValue(QStringLiteral("journal/enabled"), enabled);
}

bool IsBoundCardFile(const raf::RecordArea& area, const std::string& path) {
  const CardActionBinding bound = BoundCardActions(area);
  return bound.actions != nullptr && raf::SameFile(bound.actions->image_path(), path);
}

}  // namespace rafui
