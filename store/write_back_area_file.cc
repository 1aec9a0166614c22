#include "store/write_back_area_file.h"

#include <algorithm>
#include <cstring>

namespace raf {

WriteBackAreaFile::WriteBackAreaFile(std::unique_ptr<AreaFile> file) : file_(std::move(file)) {
  Reload();
}

bool WriteBackAreaFile::Reload() {
  const uint64_t size = file_ != nullptr ? file_->Size() : 0;
  committed_.assign(size, 0);
  loaded_ = file_ != nullptr && file_->ReadAt(0, committed_.data(), committed_.size());
  current_ = committed_;
  touched_.assign((size + kSector - 1) / kSector, 0);
  return loaded_;
}

bool WriteBackAreaFile::ReadAt(uint64_t pos, uint8_t* buf, size_t n) {
  if (!loaded_ || pos > current_.size() || n > current_.size() - pos) {
    // As the file does: what lies inside is given, the rest is zeros.
    std::memset(buf, 0, n);
    if (loaded_ && pos < current_.size()) {
      std::memcpy(buf, current_.data() + pos, current_.size() - pos);
    }
    return false;
  }
  std::memcpy(buf, current_.data() + pos, n);
  return true;
}

bool WriteBackAreaFile::WriteAt(uint64_t pos, const uint8_t* buf, size_t n) {
  if (!loaded_ || pos > current_.size() || n > current_.size() - pos) return false;
  if (n == 0) return true;
  std::memcpy(current_.data() + pos, buf, n);
  for (size_t s = pos / kSector; s * kSector < pos + n; ++s) touched_[s] = 1;
  return true;
}

bool WriteBackAreaFile::HasPending() const { return !PendingRuns().empty(); }

std::vector<WriteBackAreaFile::Run> WriteBackAreaFile::PendingRuns() const {
  std::vector<Run> runs;
  const size_t sectors = touched_.size();
  auto changed = [&](size_t s) {
    if (!touched_[s]) return false;
    const size_t from = s * kSector;
    const size_t n = std::min(kSector, current_.size() - from);
    return std::memcmp(current_.data() + from, committed_.data() + from, n) != 0;
  };
  for (size_t s = 0; s < sectors;) {
    if (!changed(s)) {
      ++s;
      continue;
    }
    size_t end = s + 1;
    while (end < sectors && changed(end)) ++end;
    const size_t from = s * kSector;
    const size_t to = std::min(end * kSector, current_.size());
    runs.push_back({from, to - from});
    s = end;
  }
  return runs;
}

bool WriteBackAreaFile::Commit() {
  if (!loaded_) return false;
  const std::vector<Run> runs = PendingRuns();
  if (runs.empty()) {
    std::fill(touched_.begin(), touched_.end(), 0);
    return true;
  }
  for (const Run& run : runs) {
    if (!file_->WriteAt(run.pos, current_.data() + run.pos, run.size)) return false;
  }
  if (!file_->Sync()) return false;
  for (const Run& run : runs) {
    std::memcpy(committed_.data() + run.pos, current_.data() + run.pos, run.size);
  }
  std::fill(touched_.begin(), touched_.end(), 0);
  return true;
}

void WriteBackAreaFile::Discard() {
  for (size_t s = 0; s < touched_.size(); ++s) {
    if (!touched_[s]) continue;
    const size_t from = s * kSector;
    const size_t n = std::min(kSector, current_.size() - from);
    std::memcpy(current_.data() + from, committed_.data() + from, n);
    touched_[s] = 0;
  }
}

}  // namespace raf
