// CardSession: one card as both front ends use it. It opens the card's image
// file, says what condition the card is in, and makes every change one
// action:
//
//   1. the card's exclusive lock is taken (waited for up to kLockWaitMs),
//      and the image is read whole as it is now, never from a copy read
//      earlier; a session that keeps the image between actions (rafdesk)
//      compares it with the image it last showed and refuses the action
//      when they differ (kChanged: the new image is loaded for showing);
//   2. the store works over a write-back layer: its writes wait in memory;
//   3. EndAction: the journal entry (old bytes of every changed sector,
//      hashes before and after) is created and synced, then the changed
//      sectors go out as one burst with one sync, the entry is marked
//      complete, the journal pruned and the lock released.
//
// Reading takes the shared lock, so a reader never sees an action half
// written, and only the holder of the exclusive lock changes the journal.
// The journal is replayed (session/journal_log.h) to say what undo and
// redo can take back: only while the card is exactly as the newest entry
// left it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/card_ports.h"
#include "session/journal_log.h"
#include "session/session_reason.h"
#include "store/record_area.h"
#include "store/write_back_area_file.h"

namespace raf {

struct JournalChoice {
  bool enabled = true;
  std::string folder;  // empty: the user's journal folder
};

// How a session uses the card.
enum class CardUse {
  kRead,  // reading only: the shared lock until Close; the file read a window
          // at a time (SessionPorts::read_ahead)
  kAct,   // one action: the exclusive lock from Open until Close
  kKeep,  // rafdesk: the image kept between actions; no lock between calls
};

// What Open needs of the image besides being opened.
enum class CardNeeds {
  kNothing,    // any file (info, check)
  kSize,       // exactly kImageSize bytes (format, undo, redo)
  kFormatted,  // the size and the signature, and the tables mounted
  kSignature,  // the signature and the tables mounted; any size (reading)
};

enum class CardProblem {
  kNone,
  kMissing,        // no such file
  kUnopenable,     // it cannot be opened (a folder, no permission to read)
  kBusy,           // another program held the lock for the whole wait
  kLockFailed,     // the system refused the lock
  kReadOnly,       // a change on a card that cannot be written
  kWrongSize,      // not kImageSize bytes
  kUnformatted,    // no signature
  kUnreadable,     // a transfer of the image failed or came up short
  kInterrupted,    // an action was interrupted; changes wait for its roll back
  kChanged,        // the card is not what the session last showed: reloaded
  kJournalFailed,  // the journal entry could not be written; nothing changed
  kNothingToUndo,  // undo or redo has nothing it may take
  kRefused,        // the step cannot be applied (a damaged entry, another image)
};

struct SessionStatus {
  CardProblem problem = CardProblem::kNone;
  SessionReason reason;  // why, with the path and what else its words need
  bool ok() const { return problem == CardProblem::kNone; }
};

// The result of ending an action.
enum class ActionEnd {
  kNothing,         // nothing was pending: nothing written, no journal
  kDone,            // journaled (unless turned off), written and synced
  kJournalFailed,   // refused: the journal could not be written; card untouched
  kTransferFailed,  // the burst or its sync failed; the entry stays for recovery
};
struct ActionResult {
  ActionEnd end = ActionEnd::kNothing;
  // kJournalFailed: what failed, with the folder; kTransferFailed: why the
  // write failed when the system said ("no space is left on the device", a
  // kSaid reason), else empty.
  SessionReason reason;
};

class CardSession {
 public:
  static constexpr int kLockWaitMs = 5000;

  CardSession(SessionPorts ports, JournalChoice journal);
  ~CardSession();
  CardSession(const CardSession&) = delete;
  CardSession& operator=(const CardSession&) = delete;

  // Opens the card. kRead and a kKeep session whose file cannot be written
  // open it read-only (ReadOnly()); kAct needs it writable. For kAct the
  // exclusive lock is then held, the journal tidied (an entry whose burst
  // never began dropped, one whose burst completed marked) and an
  // interrupted action refuses the open unless allow_interrupted (undo
  // rolls it back; --no-journal goes past it). Warnings() gathers the reasons
  // to say besides (a damaged journal file, an interrupted action).
  SessionStatus Open(const std::string& path, CardUse use, CardNeeds needs,
                     bool allow_interrupted = false);
  // Ends the session; a kAct action not ended is abandoned (nothing written).
  void Close();

  bool IsOpen() const { return area_.IsOpen(); }
  bool ReadOnly() const { return read_only_; }
  bool Journaled() const { return journal_choice_.enabled; }
  const std::string& path() const { return path_; }
  RecordArea& area() { return area_; }
  const std::vector<SessionReason>& Warnings() const { return warnings_; }
  // The card's journal files that cannot be read, as of the last listing.
  const std::vector<std::string>& DamagedJournalFiles() const { return listing_.damaged; }
  // Not empty when the journal folder cannot be listed (as of the last
  // listing): one line naming it.
  const std::string& JournalFolderProblem() const { return listing_.folder_problem; }
  void ClearWarnings() { warnings_.clear(); }
  // The interrupted action the card shows, if any (as of the last read).
  const std::optional<JournalEntry>& Interrupted() const { return state_.interrupted; }

  // Turns the journal on or off for the next actions.
  void SetJournal(JournalChoice journal);
  // How long a lock held elsewhere is waited for (kLockWaitMs unless set;
  // 0: not at all), and what is told when the wait goes on past
  // kWaitNoticeMs: waiting(wait_ms) is called once, from another thread,
  // while the wait goes on (it returns before the lock is taken or given
  // up, and the session's own thread writes nothing meanwhile).
  static constexpr int kWaitNoticeMs = 1000;
  void SetLockWait(int wait_ms) { lock_wait_ms_ = wait_ms; }
  void SetWaitNotice(std::function<void(int wait_ms)> waiting) { waiting_ = std::move(waiting); }

  // --- Actions ---------------------------------------------------------------
  // Step 1 above. kAct: already done by Open (returns ok). kKeep: the lock,
  // the fresh read and the comparison; kChanged when the card differs from
  // what was last shown (the new image is then held, unlocked, and the
  // caller mounts it again and shows it). kInterrupted while an
  // interrupted action waits for its roll back and the journal is on.
  SessionStatus BeginAction() { return Begin(false); }
  // Steps 3 and after. undoes / redoes: the entry an undo takes back or the
  // undo a redo reverts.
  ActionResult EndAction(const ActionName& name, uint64_t undoes = 0, uint64_t redoes = 0);
  // Forgets what the action wrote and releases a kKeep session's lock.
  void AbandonAction();

  // --- Looking while idle (kKeep) --------------------------------------------
  // Whether the card changed since it was last shown: its size and write
  // time first, then (when they moved, or always with thorough) the whole
  // image read under the shared lock and its hash. When it changed, the new
  // image is held, as after kChanged. kBusy while another program acts.
  SessionStatus LookForChange(bool thorough, bool* changed);

  // --- History, undo, redo ---------------------------------------------------
  // What the journal says now (read under the session's lock, or the shared
  // lock for kKeep).
  JournalState Journal();
  // The card's entries as the last Journal() listed them, oldest first
  // (headers only): what an undo or a redo took back leads to its action.
  const std::vector<JournalEntry>& JournalEntries() const { return listing_.entries; }
  // Undoes the newest undoable action, or rolls back the interrupted one;
  // redo takes back the newest undo while the card is as it left it. Each
  // is itself an action (kKeep: BeginAction first, inside). done names what
  // was taken back (the undone action).
  SessionStatus Undo(ActionName* done);
  SessionStatus Redo(ActionName* done);
  // Rolls back the interrupted action only; nothing committed is undone.
  // kNothingToUndo when no action was interrupted.
  SessionStatus Recover(ActionName* done);
  // A kReachBounded reason when a journal file that cannot be read keeps
  // undo from reaching older actions (as of the last listing); empty
  // otherwise.
  SessionReason JournalReach() const;

  // Whether path names the card's own file (through a link too): a file
  // written there would replace the card.
  bool IsCardFile(const std::string& path) const;

 private:
  // The image as the session holds it (kAct and kKeep). Tests and benches
  // that compare it byte for byte reach it through SessionAccess
  // (tests/support/session_access.h), which only test builds define.
  const ImageBytes& Image() const;
  friend struct SessionAccess;

  SessionStatus Fail(CardProblem problem, SessionReason reason);
  // A reason about the card at path_.
  SessionReason About(SessionWhy why) const;
  SessionStatus TakeLock(LockMode mode);
  void ReleaseLock();
  // After a read that listed the journal folder itself for the card's
  // entries of an older layout, with no lock held: their move (Settle),
  // when the card's exclusive lock can be had at once.
  void SettleAfterReading();
  // The layer read again (read_again false: its first read, made with the
  // layer, counts as the first try), with its tries. hash_later: the image's
  // hash is left for the first use that needs it (TakeDeferredHash).
  SessionStatus LoadImage(bool read_again = true, bool hash_later = false);
  // The hash LoadImage left for later, taken now from the layer's buffer,
  // which still holds the bytes as read: every read of the file and every
  // write into the layer comes after this (loaded_ and shown_ are then
  // both that hash). Nothing when no hash waits.
  void TakeDeferredHash();
  // Replays the card's journal against the image as loaded (loaded_); tidy:
  // the holder's clean-up. full: every entry, as undo, redo and pruning
  // need; else the newest alone, which is all a change needs to begin. A
  // card with no entries is replayed without its hash, which then waits.
  void ReadJournal(bool tidy, bool full = false);
  // The listing of the newest entry made whole from the names it holds,
  // without listing the folder again: only while the lock taken before it
  // was listed is still held.
  void CompleteListing();
  // state_ from listing_, its damage noted; tidy: the holder's clean-up.
  void ReplayListing(const ImageHash& hash, bool tidy);
  SessionStatus CheckNeeds(CardNeeds needs);
  SessionStatus Begin(bool for_roll_back);
  SessionStatus OpenAgain();
  // inner: the action the entry holds; after: the image expected is the
  // one after it (a redo), else the one before it.
  SessionStatus ApplyStep(const JournalEntry& entry, const ImageHash& expected,
                          const ActionName& inner, bool after);
  enum class StepKind { kUndo, kRedo, kRecover };
  SessionStatus RunStep(StepKind kind, ActionName* done);
  // Whether older entries of the card were pruned from the journal.
  bool PrunedBefore() const;
  // Adds a warning for each journal file the last listing could not read
  // and for a folder that cannot be listed, once each.
  void NoteJournalDamage();
  // Whether the newest entry was closed by a change made past it without
  // the journal: then nothing older can be taken back.
  bool ClosedNewest() const;
  // Marks the newest entry complete when its burst reached the card but its
  // mark did not (state_.unmarked); true when no such entry is left.
  bool MarkUnmarked();
  void Prune(const JournalEntry& written);
  // The parts of EndAction: a refusal before anything is written (the
  // action's writes forgotten, a kept card's lock let go); the closing of
  // an interrupted action's entries when a change without the journal goes
  // past it; the entry's number, fields and file; what follows a burst that
  // failed or one that reached the card.
  ActionResult RefuseAction(SessionReason why);
  bool CloseInterrupted();
  bool WriteEntry(JournalEntry& entry, SessionReason* why);
  ActionResult AfterFailedBurst(JournalEntry& entry);
  void AfterBurst(JournalEntry& entry);
  void NoteClosedInterrupted();
  // The parts of Open: a reader's file and its journal warning; the line
  // offering the roll back of an interrupted action (or the refusal).
  void OpenForReading(CardOpening& opening);
  SessionStatus NoteInterrupted(CardUse use, bool allow_interrupted);
  // What an undo, redo or roll back takes back: the entry, the name of the
  // new action, its partner field and the image putting it back must give.
  struct Step {
    const JournalEntry* entry = nullptr;
    ActionName name;
    uint64_t undoes = 0;
    uint64_t redoes = 0;
    ImageHash expected;
  };
  // The step kind asks for, or why there is none (the refusal's status).
  SessionStatus ChooseStep(StepKind kind, Step& step) const;
  // Why undo has nothing to take (kNothingToUndo's reason).
  SessionWhy NothingToUndoWhy() const;

  SessionPorts ports_;
  JournalChoice journal_choice_;
  std::unique_ptr<JournalFolder> journal_;
  RecordArea area_;
  std::string path_;
  CardUse use_ = CardUse::kRead;
  bool read_only_ = false;
  CardFile* file_ = nullptr;           // beneath the area's file stack
  WriteBackAreaFile* layer_ = nullptr;  // kAct and kKeep
  AreaFile* reader_ = nullptr;          // kRead: the file the area reads
  bool locked_exclusive_ = false;
  bool locked_ = false;
  ImageHash loaded_;  // the image as read last (before the action)
  ImageHash shown_;   // kKeep: the image the caller shows
  // kKeep, from Open until the first action, look or history: loaded_ and
  // shown_ are not yet taken; both are the hash of the layer's image.
  bool hash_waits_ = false;
  std::pair<uint64_t, int64_t> shown_stamp_{0, 0};
  int64_t stamped_at_ = 0;  // when shown_stamp_ was taken, seconds since 1970
  void TakeStamp();
  // Whether the card is, by its size and write time, still the image shown.
  bool StampSettled();
  // kRead: the whole image, read at most once (under the shared lock held
  // since Open it cannot change) straight from the card's file into a
  // buffer that is not zeroed first, for the hash a journal needs; null
  // when that read failed.
  const ImageBytes* WholeImage();
  ImageBytes whole_;
  enum class WholeRead { kNotYet, kRead, kFailed } whole_read_ = WholeRead::kNotYet;
  JournalListing listing_;  // the card's entries as read under the lock
  bool listing_full_ = false;  // listing_ holds every entry, not the newest alone
  JournalState state_;
  std::vector<SessionReason> warnings_;
  // Which of warnings_ offers the roll back of the interrupted action.
  size_t interrupted_warning_ = std::string::npos;
  int lock_wait_ms_ = kLockWaitMs;
  std::function<void(int)> waiting_;
};

}  // namespace raf
