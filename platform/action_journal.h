// The journal of the actions on a card: one file per action in the user's
// state folder, holding what is needed to put the card back as it was before
// the action. docs/journal.md gives the file layout field by field.
//
// An entry holds the old bytes of every sector the action's burst changes,
// the image's path, the action in words, the time, a hash of the whole image
// before and after, and a checksum over all of that; a last byte says
// whether the burst completed. The entry is written and synced (file and
// folder) before the first byte of the burst reaches the card, so whatever
// the burst left behind, the entry can bring back the image before it.
//
// Entries are kept per card (the card is its image's absolute path): the
// newest 50 of each card, and at most 64 MiB in the whole folder, the oldest
// dropped first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace raf {

// XXH3 128-bit hash of a whole image.
struct ImageHash {
  uint64_t high = 0;
  uint64_t low = 0;
  friend bool operator==(const ImageHash&, const ImageHash&) = default;
};
ImageHash HashImage(const std::vector<uint8_t>& bytes);
// The same hash over an image handed over in pieces.
class ImageHasher {
 public:
  ImageHasher();
  ~ImageHasher();
  ImageHasher(const ImageHasher&) = delete;
  ImageHasher& operator=(const ImageHasher&) = delete;
  void Update(const uint8_t* bytes, size_t n);
  ImageHash Digest() const;

 private:
  void* state_;
};

// The old bytes of one run of sectors.
struct SavedRun {
  uint64_t pos = 0;
  std::vector<uint8_t> old_bytes;
};

struct JournalEntry {
  uint64_t sequence = 0;  // per card, from 1, newest highest
  uint64_t undoes = 0;    // the sequence this entry undid; 0 for other actions
  int64_t time = 0;       // seconds since 1970-01-01 UTC
  uint64_t image_size = 0;
  ImageHash before;
  ImageHash after;
  std::string image_path;  // absolute, UTF-8
  std::string words;       // "job-del ROAD01"
  std::vector<SavedRun> runs;
  bool complete = false;
  std::string file;  // where it is stored (set by Write and by reading)
};

// Encoding of an entry as its file holds it (complete byte last), and back;
// Decode is false for a file that is truncated, of another kind, or whose
// checksum does not match.
std::string EncodeEntry(const JournalEntry& entry);
bool DecodeEntry(const std::string& bytes, JournalEntry& entry);

// The journal folder of this user: $XDG_STATE_HOME/rafdesk/journal (else
// ~/.local/state/rafdesk/journal), %LOCALAPPDATA%\rafdesk\journal on Windows.
// Empty when none of those is set.
std::string DefaultJournalFolder();

// The image path as the journal names the card: absolute and normal.
std::string CardPath(const std::string& image_path);

class ActionJournal {
 public:
  static constexpr int kKeepPerCard = 50;
  static constexpr uint64_t kKeepBytes = 64ull << 20;

  explicit ActionJournal(std::string folder) : folder_(std::move(folder)) {}
  const std::string& folder() const { return folder_; }

  // Gives the entry the next sequence of its card and stores it durably,
  // creating the folder when needed. false with why (one line naming the
  // folder and the system's reason) when it cannot; nothing is left then.
  bool Write(JournalEntry& entry, std::string* why);
  // Sets the entry's complete byte. Not synced: a mark lost in a crash is
  // seen again from the image, which then equals the entry's after-hash.
  bool MarkComplete(JournalEntry& entry);
  void Drop(const JournalEntry& entry);
  // Drops the oldest entries beyond the limits.
  void Prune(const std::string& image_path);

  // The card's entries, oldest first. Files that cannot be read or decoded
  // are listed in damaged (their paths) and not returned.
  // headers_only: each file's fields up to the words and its mark only, no
  // runs and no checksum test (Load reads one whole), for walking the list.
  std::vector<JournalEntry> Entries(const std::string& image_path,
                                    std::vector<std::string>* damaged = nullptr,
                                    bool headers_only = false) const;
  // Reads the whole file of an entry listed with headers only; false when it
  // is damaged (or gone).
  bool Load(JournalEntry& entry) const;
  // Only the card's newest file: what opening a card needs. One marked
  // complete comes back with only its sequence, file and mark (it is not
  // read further); any other is read and decoded. nullopt when the card has
  // none or (listed in damaged) it cannot be decoded.
  std::optional<JournalEntry> Newest(const std::string& image_path,
                                     std::vector<std::string>* damaged = nullptr) const;

 private:
  std::string folder_;
};

}  // namespace raf
