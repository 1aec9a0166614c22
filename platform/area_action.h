// CardActions: how every user action of both front ends reaches the card.
// The store works over a WriteBackAreaFile; End(words) closes the action:
//
//   1. nothing pending: nothing is written and no journal is made;
//   2. the journal entry (old bytes of every changed sector, the hashes of
//      the image before and after) is written and synced; when that fails
//      the pending bytes are forgotten and the action is refused, so no
//      change ever reaches the card without its entry (unless the journal
//      was turned off for the action);
//   3. the burst: the changed sectors as runs, then one sync; when that
//      fails the entry stays, and the card reads as interrupted until it is
//      rolled back;
//   4. the entry is marked complete and the oldest entries beyond the
//      limits are dropped.
//
// On opening a card, Inspect says whether the newest entry shows an
// interrupted action. Undo builds the action that puts the old bytes back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/action_journal.h"
#include "store/write_back_area_file.h"

namespace raf {

struct JournalChoice {
  bool enabled = true;
  std::string folder;  // empty: DefaultJournalFolder()
};

enum class ActionEnd {
  kNothing,         // nothing was pending
  kDone,            // journaled (unless turned off), written and synced
  kJournalFailed,   // refused: the journal could not be written; the card is untouched
  kTransferFailed,  // the burst or its sync failed; the entry stays for recovery
};

struct ActionResult {
  ActionEnd end = ActionEnd::kNothing;
  std::string message;  // for kJournalFailed: what failed, with the folder
};

// What the journal says about a card as it is opened.
struct CardCondition {
  // The newest entry is not complete and the image matches neither of its
  // hashes: an action was interrupted. Undo restores the image before it.
  std::optional<JournalEntry> interrupted;
  // The card's newest journal file when it cannot be read or fails its
  // checksum; it is never applied.
  std::vector<std::string> damaged;
};

// What undo would take back.
struct UndoStep {
  JournalEntry entry;
  bool recovery = false;  // rolls back an interrupted action
};

class CardActions {
 public:
  CardActions(std::string image_path, JournalChoice choice);

  const std::string& image_path() const { return image_path_; }
  bool journaled() const { return choice_.enabled; }
  ActionJournal& journal() { return journal_; }

  // Ends the action on layer. undoes: the sequence of the entry this action
  // undoes (0 for others).
  ActionResult End(WriteBackAreaFile& layer, const std::string& words, uint64_t undoes = 0);

  // The newest entry's state against the image; drops an entry whose burst
  // never began and marks one whose burst completed. read_image is called
  // only when the newest entry is not marked complete; when it fails
  // nothing is concluded.
  using ImageReader = std::function<bool(std::vector<uint8_t>& bytes)>;
  CardCondition Inspect(const ImageReader& read_image);

  // The journaled actions that lead to the image as it is, newest first:
  // what repeated undo takes back in turn. An undo is not listed; the action
  // it undid is skipped. Entries come with their headers only (no runs).
  std::vector<JournalEntry> History(const std::vector<uint8_t>& image);

  // What undo would do now: roll back the interrupted action, or undo the
  // newest action of History. nullopt with why when nothing applies (no
  // entry, or the card was changed since its newest entry).
  std::optional<UndoStep> NextUndo(const std::vector<uint8_t>& image, std::string* why);

  // Writes the step's old bytes into layer (pending, not yet ended). false
  // with why when the result would not be the image before the action: the
  // pending bytes are then forgotten.
  static bool ApplyUndo(WriteBackAreaFile& layer, const UndoStep& step, std::string* why);

  // "undo job-del ROAD01"
  static std::string UndoWords(const UndoStep& step);

 private:
  std::string image_path_;
  JournalChoice choice_;
  ActionJournal journal_;
};

// The time of an entry as local "YYYY-MM-DD HH:MM:SS".
std::string EntryTime(const JournalEntry& entry);

}  // namespace raf
