// The journal of a card read as a history: which actions undo can take back
// and in what order, which undos redo can revert, and whether the newest
// entry shows an interrupted action. A pure function of the card's entries
// (oldest first) and the hash of the image as it is now.
//
// The entries are replayed as an editor's two stacks. An action pushes
// itself on the done stack and empties the undone stack; an undo moves the
// top of done to undone; a redo moves the top of undone back to done. Each
// entry must start from the image the one before it left; where it does
// not, something outside the journal changed the card, and nothing older
// can be taken back. An undo or redo whose partner entry was pruned long
// ago still counts, when the stack it comes from is empty. Finally the
// image must be exactly what the newest entry left; otherwise nothing at
// all can be undone or redone.
//
// A pending newest entry is either a burst that never began (the image is
// as before it: to be dropped), one that completed but whose mark was lost
// (the image is as after it: to be marked), or an interrupted action (the
// image is neither). An older pending entry followed by its roll back (an
// undo of it) counts for nothing; a closed entry is a gap.
//
// A roll back is made again until it is complete: a roll back of a pending
// entry that is itself pending and was cut short (the image neither before
// nor after it, or a later roll back of the same entry follows) leaves the
// pending entry the interrupted action, never the roll back, so the next
// roll back puts that entry's old bytes back again and reaches the image
// before it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "session/journal_entry.h"

namespace raf {

struct JournalState {
  std::vector<JournalEntry> done;    // undoable actions, oldest first: undo takes back()
  std::vector<JournalEntry> undone;  // undo entries redo can revert: redo takes back()
  std::optional<JournalEntry> interrupted;
  // The roll backs of the interrupted action that were cut short, oldest
  // first: pending, never applied, closed with it.
  std::vector<JournalEntry> roll_backs_cut;
  std::optional<JournalEntry> never_began;  // the newest entry, to be dropped
  std::optional<JournalEntry> unmarked;     // the newest entry, to be marked complete
  // The image is not what the newest entry left: changed by something else.
  bool changed_outside = false;
  bool empty = true;  // the card has no entries at all
};

JournalState ReplayJournal(const std::vector<JournalEntry>& entries, const ImageHash& now);

// The sequences below which nothing is needed any more: the oldest entry
// still on either stack once each stack keeps at most keep entries; entries
// older than it may be dropped. The newest entry is always kept.
uint64_t OldestNeeded(const JournalState& state, const std::vector<JournalEntry>& entries,
                      size_t keep);

}  // namespace raf
