// The commands on the card's journal: history, undo and redo.
#include <string>

#include "cli/commands.h"
#include "platform/action_journal.h"

namespace rafcli {
namespace {

void PrintEntry(Invocation& inv, const raf::JournalEntry& e, const std::string& note) {
  inv.out << e.sequence << "  " << raf::EntryTime(e) << "  "
          << raf::ActionWords(raf::InnerAction(raf::DecodeActionName(e.words))) << note << '\n';
}

// Undo and redo: one action each, refused with the card untouched.
Outcome Step(Invocation& inv, bool redo) {
  if (inv.args.size() != 1) return inv.UsageFailure();
  const std::string& path = inv.args[0];
  if (Outcome o = inv.image.Open(path, Access::kUndo); o.code != kExitDone) return o;
  raf::CardSession& session = inv.image.session();
  const bool rolling_back = !redo && session.Interrupted().has_value();
  raf::ActionName done;
  const raf::SessionStatus s = redo ? session.Redo(&done) : session.Undo(&done);
  if (s.problem == raf::CardProblem::kNothingToUndo) {
    return Refused(path + (redo ? ": nothing to redo: " : ": nothing to undo: ") + s.detail);
  }
  if (s.problem == raf::CardProblem::kRefused) {
    return Refused(path + ": " + s.detail + "; the card is not changed" +
                   (rolling_back ? " (--no-journal changes it all the same, without recovery)"
                                 : ""));
  }
  if (!s.ok()) return inv.image.FromStatus(s);
  inv.out << raf::ActionWords(done) << '\n';
  return Done();
}

}  // namespace

// Newest first, as undo and redo would meet them: the undone actions redo
// can bring back (the next redo last), then the actions undo takes back
// (the next undo first).
Outcome CmdHistory(Invocation& inv) {
  if (inv.args.size() != 1) return inv.UsageFailure();
  if (Outcome o = inv.image.Open(inv.args[0], Access::kAny); o.code != kExitDone) return o;
  const raf::JournalState state = inv.image.session().Journal();
  if (state.interrupted) {
    PrintEntry(inv, *state.interrupted, "  (interrupted: raf undo rolls it back)");
    return Done();
  }
  for (const raf::JournalEntry& e : state.undone) {
    PrintEntry(inv, e, "  (undone: raf redo brings it back)");
  }
  for (auto it = state.done.rbegin(); it != state.done.rend(); ++it) PrintEntry(inv, *it, "");
  return Done();
}

Outcome CmdUndo(Invocation& inv) { return Step(inv, false); }
Outcome CmdRedo(Invocation& inv) { return Step(inv, true); }

}  // namespace rafcli
