// The upkeep of the journal folder: the temporary files of writers that
// died, the look over of the whole folder (other cards' journals by age and
// by the folder's cap), and the move of a card's entries of the flat layout
// into its own folder (platform/action_journal.h, docs/journal.md).
#include "platform/action_journal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/device_lock.h"
#include "platform/entry_file.h"
#include "platform/journal_names.h"
#include "platform/path_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace raf {
namespace fs = std::filesystem;
namespace {

// Removes a temporary file older than the stale age that no writer holds.
void SweepTemporary(const fs::path& path, fs::file_time_type now) {
  std::error_code e;
  const fs::file_status status = fs::symlink_status(path, e);
  if (e || !fs::is_regular_file(status)) return;
  const auto written = fs::last_write_time(path, e);
  if (e || now - written <= std::chrono::seconds(ActionJournal::kStaleTemporarySeconds)) return;
#ifndef _WIN32
  // A writer holds its temporary file locked while it writes (platform/
  // atomic_file.cc): one that is, however old, belongs to a running write.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (free) fs::remove(path, e);
  close(fd);
#else
  // Windows refuses to remove a file another program has open.
  fs::remove(path, e);
#endif
}

// Whether a writer holds the temporary file (it locks it while it writes,
// platform/atomic_file.cc): its folder is being written in.
bool TemporaryHeld(const fs::path& path) {
#ifndef _WIN32
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
#else
  // A file a writer has open cannot be opened without sharing.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(h);
  return false;
#endif
}

// The lock a change of the card takes, on the card's file itself
// (platform/device_lock.h), taken by the look over on a handle of its own
// and never waited for: another program's change has it, or another
// session of this one.
class CardHold {
 public:
  enum State { kHeld, kAbsent, kBusy };
  explicit CardHold(const std::string& card_path) {
#ifndef _WIN32
    do {
      handle_ = open(card_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (handle_ < 0 && errno == EINTR);
    if (handle_ < 0) {
      state_ = errno == ENOENT || errno == ENOTDIR ? kAbsent : kBusy;
      return;
    }
#else
    handle_ = CreateFileW(WidePath(card_path).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      state_ = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                       error == ERROR_INVALID_DRIVE || error == ERROR_NOT_READY ||
                       error == ERROR_BAD_NETPATH
                   ? kAbsent
                   : kBusy;
      return;
    }
#endif
    lock_ = std::make_unique<DeviceLock>(handle_);
    state_ = lock_->Lock(LockMode::kExclusive, 0) == LockResult::kHeld ? kHeld : kBusy;
  }
  ~CardHold() {
    if (lock_ != nullptr) {
      lock_->Unlock();
      lock_->Close();
    }
#ifndef _WIN32
    if (handle_ >= 0) close(handle_);
#else
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
#endif
  }
  CardHold(const CardHold&) = delete;
  CardHold& operator=(const CardHold&) = delete;
  State state() const { return state_; }

 private:
#ifndef _WIN32
  DeviceHandle handle_ = -1;
#else
  DeviceHandle handle_ = INVALID_HANDLE_VALUE;
#endif
  std::unique_ptr<DeviceLock> lock_;
  State state_ = kBusy;
};

// One file of a card's journal as the look over sees it: in the card's
// folder or of the flat layout in the journal folder.
struct FileSeen {
  fs::path path;
  std::optional<uint64_t> sequence;  // none: a name whose number does not parse
  uint64_t bytes = 0;
  fs::file_time_type written;
  bool in_folder = false;
};

// A card key's journal in the journal folder: its folder (if it has one)
// and its names of the flat layout.
struct CardSeen {
  fs::path folder;  // empty: none
  fs::file_time_type written;
  std::vector<FileSeen> flat;
};

// What the files of a card's journal say once opened: the cards they are
// of (their paths, each of them a card whose lock guards the files), the
// oldest entry still pending (an interrupted action, which the card needs
// to be rolled back), and whether a writer is at work in the folder.
struct CardJournalRead {
  std::vector<FileSeen> folder_files;  // the entries and names of the card in its folder
  uint64_t folder_bytes = 0;           // every regular file of the folder
  std::set<std::string> cards;
  std::optional<uint64_t> oldest_pending;
  bool writing = false;
  bool unlisted = false;  // the folder could not be listed: nothing is known of it
};

uint64_t RegularSize(const fs::directory_entry& entry) {
  std::error_code e;
  if (!entry.is_regular_file(e) || e) return 0;
  const uintmax_t n = entry.file_size(e);
  return e ? 0 : static_cast<uint64_t>(n);
}

void ReadFile(const FileSeen& f, const std::string& key, bool counts, CardJournalRead& read) {
  if (!f.sequence) return;
  EntryFile file(f.path, false);
  JournalEntry entry;
  if (file.kind() != EntryFile::kOpen || !ReadHeader(file, entry) ||
      entry.sequence != *f.sequence || CardKey(entry.image_path) != key) {
    return;
  }
  read.cards.insert(entry.image_path);
  if (counts && entry.pending() && (!read.oldest_pending || *f.sequence < *read.oldest_pending)) {
    read.oldest_pending = *f.sequence;
  }
}

// Lists the card's folder and opens every file of the card's journal that
// a listing of the card reads: its folder's, and its flat ones while they
// are read (no folder yet, or a move under way); the flat copies a
// finished move left behind are opened only for the card they name.
CardJournalRead ReadCardJournal(const std::string& key, const CardSeen& card) {
  CardJournalRead read;
  bool moving = false;
  if (!card.folder.empty()) {
    std::error_code ec;
    for (fs::directory_iterator it(card.folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
      const std::string name = Utf8Of(it->path().filename());
      read.folder_bytes += RegularSize(*it);
      if (name == ActionJournal::kMovingName) {
        moving = true;
      } else if (TemporaryName(name)) {
        read.writing = read.writing || TemporaryHeld(it->path());
      } else if (NamedForCard(name, key)) {
        read.folder_files.push_back(
            {it->path(), EntrySequenceOf(name, key), RegularSize(*it), {}, true});
      }
    }
    read.unlisted = static_cast<bool>(ec);
  }
  const bool flat_read = card.folder.empty() || moving;
  for (const FileSeen& f : read.folder_files) ReadFile(f, key, true, read);
  for (const FileSeen& f : card.flat) ReadFile(f, key, flat_read, read);
  return read;
}

// The locks of every card the journal names, all taken or none: false when
// one is held elsewhere (or cannot be taken), and the card's files are
// then left as they are this time. A card whose file is not there (a card
// out of its reader) has no lock to take: nothing can change it.
bool HoldCards(const CardJournalRead& read, std::vector<std::unique_ptr<CardHold>>& holds) {
  if (read.writing || read.unlisted) return false;
  for (const std::string& card : read.cards) {
    holds.push_back(std::make_unique<CardHold>(card));
    if (holds.back()->state() == CardHold::kBusy) {
      holds.clear();
      return false;
    }
  }
  return true;
}

// Removes the card's folder: whole, or, while it holds an interrupted
// entry, only the entries older than it (as pruning does). The bytes
// removed.
uint64_t DropCardFolder(const fs::path& folder, const CardJournalRead& read) {
  std::error_code e;
  if (!read.oldest_pending) {
    fs::remove_all(folder, e);
    return read.folder_bytes;
  }
  uint64_t dropped = 0;
  for (const FileSeen& f : read.folder_files) {
    if (f.sequence && *f.sequence >= *read.oldest_pending) continue;
    if (fs::remove(f.path, e)) dropped += f.bytes;
  }
  return dropped;
}

}  // namespace

void ActionJournal::SweepTemporaries() {
  if (folder_.empty()) return;
  const auto now = fs::file_time_type::clock::now();
  for (const std::string& t : listed_temporaries_) SweepTemporary(PathOf(t), now);
  listed_temporaries_.clear();
  std::error_code ec;
  const auto swept = fs::last_write_time(PathOf(folder_) / kSweptName, ec);
  const auto every = std::chrono::seconds(kSweepEverySeconds);
  // A stamp in the future (a clock set back) is no reason to wait.
  if (!ec && now - swept < every && swept - now < every) return;
  SweepOtherCards();
}

// The whole folder, once in kSweepEverySeconds: the journals of cards not
// changed for kCardAgeSeconds go, then while the folder holds more than
// kFolderCapBytes those of the cards changed least lately; the card last
// listed (the one being changed) is never touched. Entries of the flat
// layout go when they are as old, or when their card has its folder (a
// move cut short left them behind); so do old temporary files there.
// Another card's files are removed only under that card's lock, taken
// without waiting (a card in use is passed over this time), and an
// interrupted entry stays with every entry after it.
void ActionJournal::SweepOtherCards() {
  const fs::path root = PathOf(folder_);
  const auto now = fs::file_time_type::clock::now();
  const auto age = std::chrono::seconds(kCardAgeSeconds);
  std::map<std::string, CardSeen> cards;
  std::error_code ec;
  for (fs::directory_iterator it(root, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = Utf8Of(it->path().filename());
    std::error_code e;
    if (TemporaryName(name)) {
      SweepTemporary(it->path(), now);
      continue;
    }
    if (IsCardKey(name) && it->is_directory(e) && !it->is_symlink(e)) {
      const auto written = fs::last_write_time(it->path(), e);
      if (e || name == listed_key_) continue;
      cards[name].folder = it->path();
      cards[name].written = written;
      continue;
    }
    const std::string key = name.substr(0, 16);
    if (!IsCardKey(key) || !NamedForCard(name, key)) continue;
    // A name whose time cannot be read counts as new: it stays, and counts.
    auto written = fs::last_write_time(it->path(), e);
    if (e) written = now;
    cards[key].flat.push_back(
        {it->path(), EntrySequenceOf(name, key), RegularSize(*it), written, false});
  }
  if (ec) return;
  uint64_t total = 0;
  bool flat_left = false;
  std::vector<const std::pair<const std::string, CardSeen>*> by_age;
  for (const auto& seen : cards) {
    const std::string& key = seen.first;
    const CardSeen& card = seen.second;
    const bool own = key == listed_key_;
    const bool old = !card.folder.empty() && now - card.written > age;
    // A card with its folder and no move under way has every entry there:
    // a name left here is a copy a move cut short left behind.
    std::error_code look;
    const bool moved = !card.flat.empty() && (own || !card.folder.empty()) &&
                       fs::is_directory(root / PathOf(key), look) &&
                       !fs::exists(root / PathOf(key) / kMovingName, look);
    const bool flat_doomed =
        std::any_of(card.flat.begin(), card.flat.end(),
                    [&](const FileSeen& f) { return moved || now - f.written > age; });
    if (!old && !flat_doomed) {
      if (!card.folder.empty()) by_age.push_back(&seen);
      for (const FileSeen& f : card.flat) total += f.bytes;
      flat_left = flat_left || !card.flat.empty();
      continue;
    }
    const CardJournalRead read = ReadCardJournal(key, card);
    std::vector<std::unique_ptr<CardHold>> holds;
    // The card being changed is this program's, its lock held already.
    const bool held = own || HoldCards(read, holds);
    uint64_t kept = read.folder_bytes;
    if (held && old) kept -= std::min(kept, DropCardFolder(card.folder, read));
    for (const FileSeen& f : card.flat) {
      std::error_code e;
      const bool needed =
          !moved && read.oldest_pending && f.sequence && *f.sequence >= *read.oldest_pending;
      if (held && !needed && (moved || now - f.written > age) && fs::remove(f.path, e)) continue;
      flat_left = true;
      total += f.bytes;
    }
    // An old folder left (its card in use, or kept for its interrupted
    // entry) counts as it is; a young one is among the cap's.
    if (old) {
      total += kept;
    } else if (!card.folder.empty()) {
      by_age.push_back(&seen);
    }
  }
  // The cap's: the young card folders, the least lately written first.
  std::vector<std::pair<const std::pair<const std::string, CardSeen>*, uint64_t>> young;
  young.reserve(by_age.size());
  for (const auto* seen : by_age) {
    uint64_t bytes = 0;
    std::error_code e;
    for (fs::directory_iterator it(seen->second.folder, e); !e && it != fs::directory_iterator();
         it.increment(e)) {
      bytes += RegularSize(*it);
    }
    young.emplace_back(seen, bytes);
    total += bytes;
  }
  std::sort(young.begin(), young.end(), [](const auto& a, const auto& b) {
    return a.first->second.written < b.first->second.written;
  });
  for (const auto& [seen, bytes] : young) {
    if (total <= kFolderCapBytes) break;
    const CardJournalRead read = ReadCardJournal(seen->first, seen->second);
    std::vector<std::unique_ptr<CardHold>> holds;
    if (!HoldCards(read, holds)) continue;
    total -= std::min(total, DropCardFolder(seen->second.folder, read));
  }
  if (!flat_left) (void)CreateFileExclusively(Utf8Of(root / kPerCardName), "");
  // The stamp: its write time is that of this look over.
  (void)ReplaceFileAtomically(Utf8Of(root / kSweptName), "");
}

// The card's entries of the flat layout move into its folder, each by a
// rename in the same file system, under the sign kMovingName: while that is
// in the card's folder (the move not yet finished, or cut short), a listing
// reads both places, so no entry is ever out of sight.
void ActionJournal::Settle(const std::string& image_path) {
  if (folder_.empty()) return;
  const std::string key = CardKey(raf::CardPath(image_path));
  const fs::path root = PathOf(folder_);
  const fs::path card_folder = PathOf(CardFolder(key));
  const fs::path moving = card_folder / kMovingName;
  std::error_code ec;
  const bool has_folder = fs::is_directory(card_folder, ec);
  if (has_folder && !fs::exists(moving, ec)) return;
  if (!has_folder && fs::exists(root / kPerCardName, ec)) return;
  std::vector<fs::path> flat;
  bool others = false;
  for (fs::directory_iterator it(root, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = Utf8Of(it->path().filename());
    if (NamedForCard(name, key)) {
      flat.push_back(it->path());
    } else if (name.size() > 17 && IsCardKey(name.substr(0, 16)) &&
               NamedForCard(name, name.substr(0, 16))) {
      others = true;
    }
  }
  if (ec) return;  // the listing says what is wrong with the folder
  if (flat.empty() && !has_folder) {
    // None of the card's entries is of the flat layout: an empty folder of
    // its own spares every later listing of the card the journal folder's,
    // while other cards' entries still lie there.
    if (!others) {
      (void)CreateFileExclusively(Utf8Of(root / kPerCardName), "");
    } else {
      fs::create_directory(card_folder, ec);
    }
    return;
  }
  fs::create_directories(card_folder, ec);
  if (ec) return;
  if (!fs::exists(moving, ec) && !CreateFileExclusively(Utf8Of(moving), "").ok) return;
  bool all = true;
  for (const fs::path& from : flat) {
    std::error_code e;
    fs::rename(from, card_folder / from.filename(), e);
    all = all && !e;
  }
  if (!all) return;  // the sign stays: both places are read until a move succeeds
  // The entries are in the card's folder for good before the sign goes.
  if (!SyncFolderOf(Utf8Of(card_folder / "x")).empty() ||
      !SyncFolderOf(Utf8Of(root / "x")).empty()) {
    return;
  }
  fs::remove(moving, ec);
}
}  // namespace raf
