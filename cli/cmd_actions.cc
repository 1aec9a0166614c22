// The commands on the card's journal: history and undo.
#include <string>

#include "cli/commands.h"
#include "platform/area_action.h"

namespace rafcli {

Outcome CmdHistory(Invocation& inv) {
  if (inv.args.size() != 1) return inv.UsageFailure();
  const std::string& path = inv.args[0];
  // Opened as for undo, so that the whole image is at hand for its hash;
  // nothing is written, since nothing is changed.
  if (Outcome o = inv.image.Open(path, Access::kUndo); o.code != kExitDone) return o;
  raf::CardActions& actions = *inv.image.actions();
  const std::vector<uint8_t>& image = inv.image.layer()->Current();
  std::string why;
  const std::optional<raf::UndoStep> next = actions.NextUndo(image, &why);
  if (next && next->recovery) {
    inv.out << next->entry.sequence << "  " << raf::EntryTime(next->entry) << "  "
            << next->entry.words << "  (interrupted: raf undo rolls it back)\n";
    return Done();
  }
  for (const raf::JournalEntry& e : actions.History(image)) {
    inv.out << e.sequence << "  " << raf::EntryTime(e) << "  " << e.words << '\n';
  }
  return Done();
}

Outcome CmdUndo(Invocation& inv) {
  if (inv.args.size() != 1) return inv.UsageFailure();
  const std::string& path = inv.args[0];
  if (Outcome o = inv.image.Open(path, Access::kUndo); o.code != kExitDone) return o;
  raf::CardActions& actions = *inv.image.actions();
  raf::WriteBackAreaFile& layer = *inv.image.layer();
  std::string why;
  const std::optional<raf::UndoStep> step = actions.NextUndo(layer.Current(), &why);
  if (!step) return Refused(path + ": nothing to undo: " + why);
  if (!raf::CardActions::ApplyUndo(layer, *step, &why)) {
    return Refused(path + ": " + why + "; the card is not changed" +
                   (step->recovery ? " (--no-journal changes it all the same, without recovery)"
                                   : ""));
  }
  inv.image.SetActionWords(raf::CardActions::UndoWords(*step), step->entry.sequence);
  inv.out << raf::CardActions::UndoWords(*step) << '\n';
  return Done();
}

}  // namespace rafcli
