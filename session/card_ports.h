// What a card session needs from the operating system, as small interfaces
// that platform/ fills (platform/session_ports.h) and tests replace: the
// card file with its lock, the journal folder, the image hash and the clock.
// Nothing else in session/ reaches the system.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/journal_entry.h"
#include "store/area_file.h"

namespace raf {

// Readers share the card; an action holds it alone.
enum class LockMode { kShared, kExclusive };
enum class LockResult {
  kHeld,    // the lock is held until Unlock or the file is closed
  kBusy,    // another program held it for the whole wait
  kFailed,  // the system refused the lock itself
};

// The card's image file, opened once; its lock lies on the file itself, so
// every program that opens the card (another raf, rafdesk, a second session
// in one process) meets it.
class CardFile : public AreaFile {
 public:
  // False for a file opened for reading only (write-protected card, read-only
  // mount, no write permission): every WriteAt then fails.
  virtual bool Writable() const = 0;
  // Waits up to wait_ms for the lock; a held lock of the other mode is
  // changed to this one.
  virtual LockResult Lock(LockMode mode, int wait_ms) = 0;
  virtual void Unlock() = 0;
  // The file's size and last write time (nanoseconds since 1970-01-01 UTC)
  // now, for telling cheaply that the card changed (0, 0 when they cannot
  // be read; a write time of 0 when the file has none).
  virtual std::pair<uint64_t, int64_t> Stamp() = 0;
  // Why the last write or sync that failed did, in words ("no space is
  // left on the device"); empty when none failed or the reason is unknown.
  virtual std::string WriteFailure() const { return {}; }
  // Whether path still names this file: a card file replaced by another
  // (a copy renamed over it) leaves the open file behind, and nothing
  // written to it would reach the card. Files that cannot tell say yes.
  virtual bool StillAt(const std::string& path) {
    static_cast<void>(path);
    return true;
  }
};

// A card's entries as the journal folder holds them.
struct JournalListing {
  std::vector<JournalEntry> entries;  // oldest first, headers and marks only (no runs)
  std::vector<std::string> damaged;   // journal files that cannot be read; never applied
  std::vector<std::string> skipped;   // names of entries that are no journal file
  // The names of damaged and skipped by sequence, ascending.
  std::vector<std::pair<uint64_t, std::string>> unreadable;
  // Names of the card's key and suffix whose sequence does not parse (not
  // 12 digits): they take no number and are passed over.
  std::vector<std::string> unparsed;
  uint64_t last_sequence = 0;         // the highest sequence of the card's names, any state
  std::vector<uint64_t> sequences;    // every sequence the card's names take, ascending
  size_t names = 0;                   // how many of the card's names there are
  uint64_t bytes = 0;                 // the size of all their files together
  // Every name of the card with its sequence, newest first, as listed: what
  // JournalFolder::Complete reads without listing the folder again.
  std::vector<std::pair<uint64_t, std::string>> named;
  // Not empty when the folder exists but cannot be listed (no permission,
  // not a folder, a dangling link): one line naming the folder. Nothing is
  // known of the card's journal then.
  std::string folder_problem;
  // The journal folder itself was listed too, for entries of an older
  // layout: JournalFolder::Settle, by the holder of the card's exclusive
  // lock, spares later listings that.
  bool flat_listed = false;
};

// The highest sequence a name can hold: twelve digits.
inline constexpr uint64_t kLastSequence = 999'999'999'999;

// The number of the next entry: one more than the newest entry that can be
// read, past every number a name already takes (a damaged entry, a stray
// file); nullopt when the field is used up. A stray name with a high
// number takes only that number, so it can never push the next one past the
// field.
std::optional<uint64_t> NextSequence(const JournalListing& listing);

// open(path, writable): writable asks for reading and writing; a file the
// system will not let be written (a write-protected card, a read-only mount,
// no write permission) is then opened for reading only, Writable() false.
struct CardOpening {
  std::unique_ptr<CardFile> file;  // null when it could not be opened
  std::string why;                 // then: one line with the path and the reason
  bool missing = false;            // then: no such file
};

// How much of a card's journal a listing reads: every entry; or the newest
// alone (with the highest sequence of all names), for a change about to
// begin, with the size of all the card's files (bytes) for its pruning; or
// without them, for a reader that only warns of an interrupted action.
enum class ListDepth { kNewest, kNewestWithSizes, kAll };

// The journal folder of one user. Every call that changes it is made only
// by the holder of the card's exclusive lock; a reader only lists and reads.
class JournalFolder {
 public:
  virtual ~JournalFolder() = default;
  // The card as the journal names it: the image's absolute, normal path.
  virtual std::string CardPath(const std::string& image_path) const = 0;

  // Creates the entry's file under its sequence (set by the caller, above
  // every sequence the card's names hold), exclusively: never over another
  // file; durably (file and folder synced). false with why when it cannot;
  // nothing is left then.
  virtual bool Write(JournalEntry& entry, std::string* why) = 0;
  // Sets the entry's mark (complete or closed).
  [[nodiscard]] virtual bool Mark(JournalEntry& entry, EntryMark mark) = 0;
  virtual void Drop(const JournalEntry& entry) = 0;
  // The card's entries, listed once. Files that cannot be read are named
  // in damaged; names of entries that are no journal file (not a regular
  // file, larger than any entry can be) in skipped; neither is ever opened
  // in a way that can block, nor applied.
  virtual JournalListing List(const std::string& image_path,
                              ListDepth depth = ListDepth::kAll) const = 0;
  // A listing of the newest entry alone made whole: the headers of every
  // name it holds read, without listing the folder again. Only while no
  // other program can have changed the card's journal since partial was
  // listed (the card's lock held all along); the names of entries written
  // since are added to partial.named by whoever wrote them.
  virtual JournalListing Complete(const std::string& image_path,
                                  const JournalListing& partial) const {
    static_cast<void>(partial);
    return List(image_path);
  }
  // Reads the whole entry (its runs) and tests its checksum; false when it
  // is damaged or gone.
  virtual bool Load(JournalEntry& entry) const = 0;
  // Removes temporary files left by a writer that died, once old enough
  // that no running writer can own them (those of the card last listed),
  // and now and then the journals of cards not changed for long.
  virtual void SweepTemporaries() = 0;
  // Puts the card's entries kept in an older layout of the folder where a
  // listing finds them cheaply; only the holder of the card's exclusive
  // lock calls it: a change before listing, a read that had to list the
  // older layout once it can take that lock at once. Nothing to do by
  // default.
  virtual void Settle(const std::string& image_path) { static_cast<void>(image_path); }
};

struct SessionPorts {
  std::function<CardOpening(const std::string& path, bool writable)> open;
  // folder empty: the user's own journal folder.
  std::function<std::unique_ptr<JournalFolder>(const std::string& folder)> journal;
  std::function<ImageHash(const uint8_t* bytes, size_t n)> hash;
  std::function<int64_t()> now;  // seconds since 1970-01-01 UTC
  // The file reading commands read through: a read-ahead window over it.
  std::function<std::unique_ptr<AreaFile>(std::unique_ptr<AreaFile>)> read_ahead;
  // Whether two paths name the same file (through links too).
  std::function<bool(const std::string& a, const std::string& b)> same_file;
};

}  // namespace raf
