#include "platform/action_journal.h"

#include <xxhash.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/atomic_file.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace raf {
namespace fs = std::filesystem;
namespace {

constexpr char kMagic[8] = {'R', 'A', 'F', 'J', 'R', 'N', 'L', '1'};
constexpr char kPending = 'P';
constexpr char kComplete = 'C';
constexpr size_t kFixedSize = 84;  // the fields before the path
constexpr const char* kSuffix = ".rafj";

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Reads little-endian fields from a byte string, remembering whether any
// read passed its end.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  uint64_t U(int n) {
    if (!Has(n)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t{static_cast<uint8_t>(bytes_[at_ + i])} << (8 * i);
    at_ += n;
    return v;
  }
  std::string Bytes(uint64_t n) {
    if (!Has(n)) return std::string();
    std::string s = bytes_.substr(at_, n);
    at_ += n;
    return s;
  }
  bool Has(uint64_t n) {
    if (n > bytes_.size() - at_) ok_ = false;
    return ok_;
  }
  bool ok() const { return ok_; }
  size_t at() const { return at_; }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

fs::path PathOf(const std::string& utf8) {
#ifdef _WIN32
  return fs::path(reinterpret_cast<const char8_t*>(utf8.c_str()));
#else
  return fs::path(utf8);
#endif
}

// When the file was last written, in the finest steps the system keeps
// (0 when it cannot be read). On Windows the C runtime's stat, beneath
// std::filesystem there, keeps whole seconds only: entries written within
// one second would tie and be pruned by sequence across cards.
int64_t WriteTimeOf(const fs::path& path) {
#ifdef _WIN32
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                              data.ftLastWriteTime.dwLowDateTime);
#else
  std::error_code ec;
  const fs::file_time_type t = fs::last_write_time(path, ec);
  return ec ? 0 : static_cast<int64_t>(t.time_since_epoch().count());
#endif
}

std::string Utf8Of(const fs::path& path) {
#ifdef _WIN32
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
#else
  return path.string();
#endif
}

// 16 hex digits naming the card in file names.
std::string CardKey(const std::string& image_path) {
  const std::string card = CardPath(image_path);
  char key[17];
  std::snprintf(key, sizeof key, "%016llx",
                static_cast<unsigned long long>(XXH3_64bits(card.data(), card.size())));
  return key;
}

struct StoredFile {
  fs::path path;
  std::string key;
  uint64_t sequence = 0;
  uint64_t size = 0;
};

// Every journal file in the folder; files of other names are left alone.
std::vector<StoredFile> StoredFiles(const std::string& folder) {
  std::vector<StoredFile> files;
  std::error_code ec;
  fs::directory_iterator it(PathOf(folder), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = Utf8Of(it->path().filename());
    // KEY-SEQUENCE.rafj: 16 hex digits, a dash, 12 digits.
    if (name.size() != 16 + 1 + 12 + 5 || name[16] != '-' ||
        name.compare(29, 5, kSuffix) != 0) {
      continue;
    }
    StoredFile file;
    file.path = it->path();
    file.key = name.substr(0, 16);
    file.sequence = std::strtoull(name.substr(17, 12).c_str(), nullptr, 10);
    std::error_code size_ec;
    file.size = fs::file_size(it->path(), size_ec);
    if (size_ec) file.size = 0;
    files.push_back(std::move(file));
  }
  return files;
}

bool ReadWhole(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The fixed fields after the magic, in their order in the file.
void ReadFixedFields(Reader& r, JournalEntry& e) {
  e.sequence = r.U(8);
  e.undoes = r.U(8);
  e.time = static_cast<int64_t>(r.U(8));
  e.image_size = r.U(8);
  e.before.high = r.U(8);
  e.before.low = r.U(8);
  e.after.high = r.U(8);
  e.after.low = r.U(8);
}

}  // namespace

ImageHash HashImage(const std::vector<uint8_t>& bytes) {
  const XXH128_hash_t h = XXH3_128bits(bytes.data(), bytes.size());
  return {h.high64, h.low64};
}

ImageHasher::ImageHasher() : state_(XXH3_createState()) {
  XXH3_128bits_reset(static_cast<XXH3_state_t*>(state_));
}
ImageHasher::~ImageHasher() { XXH3_freeState(static_cast<XXH3_state_t*>(state_)); }
void ImageHasher::Update(const uint8_t* bytes, size_t n) {
  XXH3_128bits_update(static_cast<XXH3_state_t*>(state_), bytes, n);
}
ImageHash ImageHasher::Digest() const {
  const XXH128_hash_t h = XXH3_128bits_digest(static_cast<const XXH3_state_t*>(state_));
  return {h.high64, h.low64};
}

std::string EncodeEntry(const JournalEntry& entry) {
  std::string out(kMagic, sizeof kMagic);
  PutU64(out, entry.sequence);
  PutU64(out, entry.undoes);
  PutU64(out, static_cast<uint64_t>(entry.time));
  PutU64(out, entry.image_size);
  PutU64(out, entry.before.high);
  PutU64(out, entry.before.low);
  PutU64(out, entry.after.high);
  PutU64(out, entry.after.low);
  PutU32(out, static_cast<uint32_t>(entry.runs.size()));
  PutU32(out, static_cast<uint32_t>(entry.image_path.size()));
  PutU32(out, static_cast<uint32_t>(entry.words.size()));
  out += entry.image_path;
  out += entry.words;
  for (const SavedRun& run : entry.runs) {
    PutU64(out, run.pos);
    PutU32(out, static_cast<uint32_t>(run.old_bytes.size()));
    out.append(reinterpret_cast<const char*>(run.old_bytes.data()), run.old_bytes.size());
  }
  PutU64(out, XXH3_64bits(out.data(), out.size()));
  out.push_back(entry.complete ? kComplete : kPending);
  return out;
}

bool DecodeEntry(const std::string& bytes, JournalEntry& entry) {
  if (bytes.size() < kFixedSize + 9 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return false;
  }
  const size_t body = bytes.size() - 9;
  uint64_t sum = 0;
  for (int i = 0; i < 8; ++i) sum |= uint64_t{static_cast<uint8_t>(bytes[body + i])} << (8 * i);
  if (sum != XXH3_64bits(bytes.data(), body)) return false;
  const char mark = bytes.back();
  if (mark != kPending && mark != kComplete) return false;

  JournalEntry e;
  Reader r(bytes);
  r.U(8);
  ReadFixedFields(r, e);
  const uint64_t runs = r.U(4);
  const uint64_t path_size = r.U(4);
  const uint64_t words_size = r.U(4);
  e.image_path = r.Bytes(path_size);
  e.words = r.Bytes(words_size);
  for (uint64_t i = 0; r.ok() && i < runs; ++i) {
    SavedRun run;
    run.pos = r.U(8);
    const uint64_t n = r.U(4);
    if (!r.Has(n) || run.pos > e.image_size || n > e.image_size - run.pos) return false;
    const std::string old = r.Bytes(n);
    run.old_bytes.assign(old.begin(), old.end());
    e.runs.push_back(std::move(run));
  }
  if (!r.ok() || r.at() != body) return false;
  e.complete = mark == kComplete;
  entry = std::move(e);
  return true;
}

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
  fs::path p = fs::weakly_canonical(fs::absolute(PathOf(image_path), ec), ec);
  if (ec) p = fs::absolute(PathOf(image_path), ec).lexically_normal();
  return Utf8Of(p);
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
  fs::create_directories(PathOf(folder_), ec);
  if (ec) return fail(folder_ + ": cannot create the journal folder: " + ec.message());
  entry.image_path = CardPath(entry.image_path);
  const std::string key = CardKey(entry.image_path);
  uint64_t last = 0;
  for (const StoredFile& f : StoredFiles(folder_)) {
    if (f.key == key) last = std::max(last, f.sequence);
  }
  entry.sequence = last + 1;
  char name[40];
  std::snprintf(name, sizeof name, "%s-%012llu%s", key.c_str(),
                static_cast<unsigned long long>(entry.sequence), kSuffix);
  const std::string file = Utf8Of(PathOf(folder_) / name);
  const ReplaceResult put = ReplaceFileAtomically(file, EncodeEntry(entry));
  if (!put.ok) {
    // A file renamed into place whose folder could not be synced is not
    // relied on: the action does not go ahead, so the entry goes too.
    fs::remove(PathOf(file), ec);
    return fail("the journal cannot be written: " + put.message);
  }
  entry.file = file;
  return true;
}

bool ActionJournal::MarkComplete(JournalEntry& entry) {
  if (entry.file.empty()) return false;
#ifdef _WIN32
  std::FILE* f = _wfopen(PathOf(entry.file).c_str(), L"rb+");
#else
  std::FILE* f = std::fopen(entry.file.c_str(), "rb+");
#endif
  if (f == nullptr) return false;
  const bool ok = std::fseek(f, -1, SEEK_END) == 0 && std::fputc(kComplete, f) == kComplete;
  const bool closed = std::fclose(f) == 0;
  if (ok && closed) entry.complete = true;
  return entry.complete;
}

void ActionJournal::Drop(const JournalEntry& entry) {
  if (entry.file.empty()) return;
  std::error_code ec;
  fs::remove(PathOf(entry.file), ec);
}

void ActionJournal::Prune(const std::string& image_path) {
  std::vector<StoredFile> files = StoredFiles(folder_);
  const std::string key = CardKey(image_path);
  std::vector<StoredFile*> mine;
  for (StoredFile& f : files) {
    if (f.key == key) mine.push_back(&f);
  }
  std::sort(mine.begin(), mine.end(),
            [](const StoredFile* a, const StoredFile* b) { return a->sequence < b->sequence; });
  std::error_code ec;
  for (size_t i = 0; i + kKeepPerCard < mine.size(); ++i) {
    fs::remove(mine[i]->path, ec);
    mine[i]->size = 0;
    mine[i]->key.clear();
  }
  // Oldest first across cards: by the time the file was last written.
  std::vector<std::pair<int64_t, StoredFile*>> by_age;
  uint64_t total = 0;
  for (StoredFile& f : files) {
    if (f.key.empty()) continue;
    total += f.size;
    by_age.emplace_back(WriteTimeOf(f.path), &f);
  }
  std::sort(by_age.begin(), by_age.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second->sequence < b.second->sequence;
  });
  // The newest entry stays whatever its size: it is the one an interrupted
  // action would need.
  for (size_t i = 0; total > kKeepBytes && i + 1 < by_age.size(); ++i) {
    fs::remove(by_age[i].second->path, ec);
    total -= by_age[i].second->size;
  }
}

std::optional<JournalEntry> ActionJournal::Newest(const std::string& image_path,
                                                 std::vector<std::string>* damaged) const {
  if (folder_.empty()) return std::nullopt;
  const std::string key = CardKey(image_path);
  const StoredFile* newest = nullptr;
  const std::vector<StoredFile> files = StoredFiles(folder_);
  for (const StoredFile& f : files) {
    if (f.key == key && (newest == nullptr || f.sequence > newest->sequence)) newest = &f;
  }
  if (newest == nullptr) return std::nullopt;
  JournalEntry entry;
  {
    // A complete entry needs nothing on opening: its last byte says so, and
    // it is read whole (and its checksum tested) only when it is used.
    std::ifstream in(newest->path, std::ios::binary | std::ios::ate);
    if (in && in.tellg() > 0) {
      in.seekg(-1, std::ios::end);
      if (in.get() == kComplete) {
        entry.sequence = newest->sequence;
        entry.complete = true;
        entry.file = Utf8Of(newest->path);
        return entry;
      }
    }
  }
  std::string bytes;
  if (!ReadWhole(newest->path, bytes)) return std::nullopt;
  if (!DecodeEntry(bytes, entry) || entry.sequence != newest->sequence) {
    if (damaged != nullptr) damaged->push_back(Utf8Of(newest->path));
    return std::nullopt;
  }
  if (entry.image_path != CardPath(image_path)) return std::nullopt;
  entry.file = Utf8Of(newest->path);
  return entry;
}

bool ActionJournal::Load(JournalEntry& entry) const {
  std::string bytes;
  JournalEntry full;
  if (entry.file.empty() || !ReadWhole(PathOf(entry.file), bytes) || !DecodeEntry(bytes, full) ||
      full.sequence != entry.sequence) {
    return false;
  }
  full.file = entry.file;
  entry = std::move(full);
  return true;
}

namespace {

// The fields before the runs, and the mark; false when the file is too short
// or of another kind.
bool ReadHeader(const fs::path& path, JournalEntry& e) {
  std::ifstream in(path, std::ios::binary);
  std::string head(kFixedSize, '\0');
  if (!in.read(head.data(), head.size()) || std::memcmp(head.data(), kMagic, 8) != 0) return false;
  Reader r(head);
  r.U(8);
  ReadFixedFields(r, e);
  r.U(4);
  const uint64_t path_size = r.U(4), words_size = r.U(4);
  if (path_size > 65536 || words_size > 65536) return false;
  std::string text(path_size + words_size, '\0');
  if (!in.read(text.data(), text.size())) return false;
  e.image_path = text.substr(0, path_size);
  e.words = text.substr(path_size);
  in.seekg(-1, std::ios::end);
  const int mark = in.get();
  if (mark != kPending && mark != kComplete) return false;
  e.complete = mark == kComplete;
  return true;
}

}  // namespace

std::vector<JournalEntry> ActionJournal::Entries(const std::string& image_path,
                                                 std::vector<std::string>* damaged,
                                                 bool headers_only) const {
  std::vector<JournalEntry> entries;
  if (folder_.empty()) return entries;
  const std::string key = CardKey(image_path);
  const std::string card = CardPath(image_path);
  std::vector<StoredFile> files = StoredFiles(folder_);
  std::sort(files.begin(), files.end(),
            [](const StoredFile& a, const StoredFile& b) { return a.sequence < b.sequence; });
  for (const StoredFile& f : files) {
    if (f.key != key) continue;
    std::string bytes;
    JournalEntry entry;
    if (headers_only) {
      if (!ReadHeader(f.path, entry) || entry.sequence != f.sequence) {
        if (damaged != nullptr) damaged->push_back(Utf8Of(f.path));
        continue;
      }
    } else if (!ReadWhole(f.path, bytes)) {
      continue;  // dropped by another run meanwhile
    } else if (!DecodeEntry(bytes, entry) || entry.sequence != f.sequence) {
      if (damaged != nullptr) damaged->push_back(Utf8Of(f.path));
      continue;
    }
    if (entry.image_path != card) continue;  // another card with the same key
    entry.file = Utf8Of(f.path);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace raf
