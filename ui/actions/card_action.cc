#include "ui/actions/card_action.h"

#include <QSettings>
#include <filesystem>
#include <map>
#include <system_error>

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
  if (bound.actions == nullptr || path.empty()) return false;
  const auto utf8 = [](const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
  };
  std::error_code error;
  return std::filesystem::equivalent(utf8(bound.actions->image_path()), utf8(path), error);
}

}  // namespace rafui
