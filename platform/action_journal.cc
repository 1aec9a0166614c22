#include "platform/action_journal.h"

#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/entry_file.h"
#include "platform/journal_names.h"
#include "platform/path_text.h"
#ifdef RAF_XXH3_AVX2
#include "platform/xxh3_avx2.h"
#endif

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace raf {
namespace fs = std::filesystem;

// The names of the journal folder (platform/journal_names.h).
std::string CardKey(const std::string& card_path) {
  // Sixteen digits and the closing NUL. Two cards can share a key, which is why List also compares
  // the full path.
  char key[17];
  std::snprintf(key, sizeof key, "%016llx",
                static_cast<unsigned long long>(XXH3_64bits(card_path.data(), card_path.size())));
  return key;
}

bool NamedForCard(const std::string& name, const std::string& key) {
  const size_t suffix = std::string(kEntrySuffix).size();
  return name.size() > 17 + suffix && name.compare(0, 16, key) == 0 && name[16] == '-' &&
         name.compare(name.size() - suffix, suffix, kEntrySuffix) == 0;
}

bool TemporaryName(const std::string& name) {
  return name.size() >= 5 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0 &&
         name.find(kEntrySuffix) != std::string::npos;
}

bool IsCardKey(const std::string& name) {
  return name.size() == 16 &&
         name.find_first_not_of("0123456789abcdef") == std::string::npos;
}

ImageHash HashImage(const uint8_t* bytes, size_t n) {
#ifdef RAF_XXH3_AVX2
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    ImageHash hash;
    Xxh3Avx2(bytes, n, hash.high, hash.low);
    return hash;
  }
#endif
  const XXH128_hash_t h = XXH3_128bits(bytes, n);
  return {h.high64, h.low64};
}

uint64_t JournalChecksum(const char* bytes, size_t n) { return XXH3_64bits(bytes, n); }

std::string DefaultJournalFolder() {
#ifdef _WIN32
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || *local == 0) return std::string();
  return Utf8Of(fs::path(local) / L"rafdesk" / L"journal");
#else
  const char* state = std::getenv("XDG_STATE_HOME");
  // The base directory rules: a relative value is to be ignored.
  if (state != nullptr && state[0] == '/') return std::string(state) + "/rafdesk/journal";
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == 0) return std::string();
  return std::string(home) + "/.local/state/rafdesk/journal";
#endif
}

std::string CardPath(const std::string& image_path) {
  std::error_code ec;
  // Links in the part of the path that exists are resolved, so one image reached by two spellings
  // gets one key. If that fails, the path is only made absolute and tidied as text, without
  // looking at links.
  fs::path p = fs::weakly_canonical(fs::absolute(PathOf(image_path), ec), ec);
  if (ec) p = fs::absolute(PathOf(image_path), ec).lexically_normal();
  return Utf8Of(p);
}

std::string EntryTime(const JournalEntry& entry) {
  const std::time_t t = static_cast<std::time_t>(entry.time);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

ActionJournal::ActionJournal(std::string folder)
    : folder_(folder.empty() ? DefaultJournalFolder() : std::move(folder)) {}

std::string ActionJournal::CardPath(const std::string& image_path) const {
  // The raf:: is needed: inside the class the bare name means this method, which would then call
  // itself without end.
  return raf::CardPath(image_path);
}

bool ActionJournal::Write(JournalEntry& entry, std::string* why) {
  auto fail = [&](const std::string& text) {
    if (why != nullptr) *why = text;
    return false;
  };
  if (folder_.empty()) {
    return fail("no state folder for the journal (neither XDG_STATE_HOME nor HOME is set)");
  }
  std::error_code ec;
  entry.image_path = raf::CardPath(entry.image_path);
  const std::string key = CardKey(entry.image_path);
  const fs::path card_folder = PathOf(CardFolder(key));
  const bool made = !fs::exists(card_folder, ec);
  fs::create_directories(card_folder, ec);
  if (ec) return fail(folder_ + ": cannot create the journal folder: " + ec.message());
  // A card folder made for an entry that could not be written goes with it.
  auto unmake = [&] {
    if (made) fs::remove(card_folder, ec);
  };
  const std::string name = EntryFileName(key, entry.sequence);
  const std::string file = Utf8Of(card_folder / PathOf(name));
  entry.mark = EntryMark::kPending;
  const std::string bytes = EncodeEntry(entry, JournalChecksum);
  bool exists = false;
  const ReplaceResult put = CreateFileExclusively(file, bytes, &exists);
  if (!put.ok) {
    if (exists) {
      unmake();
      return fail(file + ": the journal holds this action's number already (another program "
                         "wrote it without the card's lock); nothing is changed");
    }
    // A file put in place whose folder could not be synced is not relied
    // on: the action does not go ahead, so the entry goes too.
    fs::remove(PathOf(file), ec);
    unmake();
    return fail(folder_ + ": the journal folder cannot be written: " + put.message);
  }
  entry.file = file;
  entry.stored_size = bytes.size();
  return true;
}

bool ActionJournal::Mark(JournalEntry& entry, EntryMark mark) {
  if (entry.file.empty()) return false;
  EntryFile file(PathOf(entry.file), true);
  // A size other than the one written or listed means that the last byte may not be the mark, so
  // nothing is overwritten.
  if (file.kind() != EntryFile::kOpen || file.size() != entry.stored_size ||
      !file.WriteLast(static_cast<char>(mark))) {
    return false;
  }
  entry.mark = mark;
  return true;
}

void ActionJournal::Drop(const JournalEntry& entry) {
  if (entry.file.empty()) return;
  std::error_code ec;
  fs::remove(PathOf(entry.file), ec);
}

namespace {

// One line naming the folder when it is there but cannot be listed; empty
// when it can be, or is not there at all (no action was journaled yet).
std::string FolderProblem(const std::string& folder, const std::error_code& listing) {
  std::error_code ec;
  const fs::path path = PathOf(folder);
  const fs::file_status link = fs::symlink_status(path, ec);
  if (ec || link.type() == fs::file_type::not_found) return {};
  const fs::file_status target = fs::status(path, ec);
  if (target.type() == fs::file_type::not_found) {
    return folder + ": the journal folder is a link to nothing; the journal cannot be read or "
                    "written";
  }
  if (target.type() != fs::file_type::directory) {
    return folder + ": the journal folder is no folder; the journal cannot be read or written";
  }
  if (listing) {
    return folder + ": the journal folder cannot be listed (" + listing.message() +
           "); the journal cannot be read";
  }
  return {};
}

// What one listing of a folder found of the card keyed key: its names,
// each with its sequence (every one counts for the next number, whatever
// the file is: the listing's sequences, last_sequence and names; with
// kNewestWithSizes the size of every file too); in a card's folder, its
// temporary files and whether a move from the flat layout is unfinished.
// A name of the key whose sequence does not parse goes to unparsed.
struct FolderNames {
  std::vector<std::pair<uint64_t, fs::path>> named;
  std::vector<std::string> temporaries;
  bool moving = false;
  std::error_code error;  // of the listing; no_such_file_or_directory when absent
};

void ListFolder(const fs::path& folder, const std::string& key, ListDepth depth,
                JournalListing& listing, FolderNames& found) {
  std::error_code& ec = found.error;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = Utf8Of(it->path().filename());
    const std::optional<uint64_t> parsed = EntrySequenceOf(name, key);
    if (!parsed) {
      if (NamedForCard(name, key)) {
        listing.unparsed.push_back(Utf8Of(it->path()));
      } else if (name == ActionJournal::kMovingName) {
        found.moving = true;
      } else if (TemporaryName(name)) {
        found.temporaries.push_back(Utf8Of(it->path()));
      }
      continue;
    }
    const uint64_t sequence = *parsed;
    listing.last_sequence = std::max(listing.last_sequence, sequence);
    ++listing.names;
    if (depth == ListDepth::kNewestWithSizes) {
      std::error_code size_error;
      const uintmax_t size = it->is_regular_file(size_error) ? it->file_size(size_error) : 0;
      if (!size_error) listing.bytes += size;
    }
    found.named.emplace_back(sequence, it->path());
  }
}

// The problem of a card's folder that could not be listed: the journal
// folder's own when it has one (not there is none), else the card folder's.
std::string CardFolderProblem(const std::string& root, const fs::path& card_folder,
                              const std::error_code& listing) {
#ifndef _WIN32
  // A journal folder that may not be listed is named as before, though the
  // card's own folder can be: the folder as a whole is not the user's to use.
  if (access(PathOf(root).c_str(), R_OK | X_OK) != 0 && errno == EACCES) {
    return FolderProblem(root, std::make_error_code(std::errc::permission_denied));
  }
#endif
  if (!listing) return {};
  std::string problem = FolderProblem(root, {});
  if (!problem.empty() || listing == std::errc::no_such_file_or_directory) return problem;
  std::error_code ec;
  (void)fs::symlink_status(card_folder, ec);
  // The card's folder cannot even be looked at: the journal folder is what
  // cannot be listed.
  if (ec) return FolderProblem(root, listing);
  return FolderProblem(Utf8Of(card_folder), listing);
}

// The headers of the named files, newest first (all, or up to the first
// entry of the card): an entry of another card of the same key is passed
// over, a file that is no entry or cannot be read is named.
void ReadNamed(const std::vector<std::pair<uint64_t, fs::path>>& named, const std::string& card,
               ListDepth depth, JournalListing& listing) {
  for (const auto& [sequence, path] : named) {
    if (depth != ListDepth::kAll && !listing.entries.empty()) break;
    EntryFile file(path, false);
    if (file.kind() == EntryFile::kGone) continue;  // dropped meanwhile
    if (file.kind() == EntryFile::kNoEntry) {
      listing.skipped.push_back(Utf8Of(path));
      listing.unreadable.emplace_back(sequence, Utf8Of(path));
      continue;
    }
    JournalEntry entry;
    if (!ReadHeader(file, entry) || entry.sequence != sequence) {
      listing.damaged.push_back(Utf8Of(path));
      listing.unreadable.emplace_back(sequence, Utf8Of(path));
      continue;
    }
    if (entry.image_path != card) continue;  // another card with the same key
    entry.file = Utf8Of(path);
    if (depth == ListDepth::kAll) listing.bytes += entry.stored_size;
    listing.entries.push_back(std::move(entry));
  }
}

// Every list of the listing in the order its users rely on.
void SortListing(JournalListing& listing) {
  std::sort(listing.entries.begin(), listing.entries.end(),
            [](const JournalEntry& a, const JournalEntry& b) { return a.sequence < b.sequence; });
  std::sort(listing.damaged.begin(), listing.damaged.end());
  std::sort(listing.skipped.begin(), listing.skipped.end());
  std::sort(listing.unreadable.begin(), listing.unreadable.end());
  std::sort(listing.unparsed.begin(), listing.unparsed.end());
}

}  // namespace

JournalListing ActionJournal::List(const std::string& image_path, ListDepth depth) const {
  JournalListing listing;
  if (folder_.empty()) return listing;
  const std::string card = raf::CardPath(image_path);
  const std::string key = CardKey(card);
  // The card's folder once; the journal folder itself only while entries of
  // the flat layout may be there: the card has no folder yet and the
  // journal folder was not found free of them, or a move was cut short.
  FolderNames own;
  const fs::path card_folder = PathOf(CardFolder(key));
  ListFolder(card_folder, key, depth, listing, own);
  const bool absent = own.error == std::errc::no_such_file_or_directory;
  listing.folder_problem = CardFolderProblem(folder_, card_folder, own.error);
  std::vector<std::pair<uint64_t, fs::path>> named = std::move(own.named);
  std::error_code ec;
  if (listing.folder_problem.empty() &&
      (own.moving || (absent && !fs::exists(PathOf(folder_) / kPerCardName, ec)))) {
    FolderNames flat;
    ListFolder(PathOf(folder_), key, depth, listing, flat);
    listing.folder_problem = FolderProblem(folder_, flat.error);
    // A journal folder not there yet holds nothing to move.
    listing.flat_listed = !flat.error;
    for (auto& n : flat.named) named.push_back(std::move(n));
  }
  listed_key_ = key;
  listed_temporaries_ = std::move(own.temporaries);
  // Newest first: a listing of the newest entry alone goes down past names
  // that are no entry of this card until it meets one.
  std::sort(named.begin(), named.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto it = named.rbegin(); it != named.rend(); ++it) listing.sequences.push_back(it->first);
  listing.named.reserve(named.size());
  for (const auto& n : named) listing.named.emplace_back(n.first, Utf8Of(n.second));
  // The names first; only then are the files opened (all, or the newest
  // alone).
  ReadNamed(named, card, depth, listing);
  SortListing(listing);
  return listing;
}

JournalListing ActionJournal::Complete(const std::string& image_path,
                                       const JournalListing& partial) const {
  JournalListing listing;
  if (folder_.empty()) return listing;
  listing.last_sequence = partial.last_sequence;
  listing.sequences = partial.sequences;
  listing.names = partial.names;
  listing.unparsed = partial.unparsed;
  listing.folder_problem = partial.folder_problem;
  listing.flat_listed = partial.flat_listed;
  listing.named = partial.named;
  std::vector<std::pair<uint64_t, fs::path>> named;
  named.reserve(partial.named.size());
  for (const auto& n : partial.named) named.emplace_back(n.first, PathOf(n.second));
  // A name dropped since (an entry whose burst never began) reads as gone.
  ReadNamed(named, raf::CardPath(image_path), ListDepth::kAll, listing);
  SortListing(listing);
  return listing;
}

bool ActionJournal::Load(JournalEntry& entry) const {
  if (entry.file.empty()) return false;
  EntryFile file(PathOf(entry.file), false);
  std::string bytes;
  JournalEntry full;
  if (file.kind() != EntryFile::kOpen || !file.Read(0, file.size(), bytes) ||
      !DecodeEntry(bytes, full, JournalChecksum) || full.sequence != entry.sequence) {
    return false;
  }
  full.file = entry.file;
  entry = std::move(full);
  return true;
}

std::string ActionJournal::CardFolder(const std::string& key) const {
  return Utf8Of(PathOf(folder_) / PathOf(key));
}

}  // namespace raf
