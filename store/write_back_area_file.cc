#include "store/write_back_area_file.h"

#include <algorithm>
#include <cstring>

namespace raf {

WriteBackAreaFile::WriteBackAreaFile(std::unique_ptr<AreaFile> file) : file_(std::move(file)) {
  Reload();
}

bool WriteBackAreaFile::Reload() {
  const uint64_t size = file_ != nullptr ? file_->Size() : 0;
  // The read fills every byte (a failed or short one with zeros), so the
  // buffer is not zeroed first (ImageBytes), and one of the right size is
  // reused as it is.
  current_.resize(size);
  loaded_ = file_ != nullptr && file_->ReadAt(0, current_.data(), current_.size());
  saved_.clear();
  saved_.resize((size + kSector - 1) / kSector);
  return loaded_;
}

size_t WriteBackAreaFile::SectorSize(size_t sector) const {
  return std::min(kSector, current_.size() - sector * kSector);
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

void WriteBackAreaFile::Save(size_t s) {
  saved_[s] = std::make_unique<Sector>();
  std::memcpy(saved_[s]->data(), current_.data() + s * kSector, SectorSize(s));
}

bool WriteBackAreaFile::WriteAt(uint64_t pos, const uint8_t* buf, size_t n) {
  const size_t size = current_.size();
  if (!loaded_ || pos > size || n > size - pos) return false;
  if (n == 0) return true;
  // The store's transfers are small and mostly fall in a sector saved
  // already: the copy of a sector's old bytes is taken out of line.
  const size_t last = (pos + n - 1) / kSector;
  for (size_t s = pos / kSector; s <= last; ++s) {
    if (saved_[s] == nullptr) Save(s);
  }
  std::memcpy(current_.data() + pos, buf, n);
  return true;
}

bool WriteBackAreaFile::Changed(size_t s) const {
  return saved_[s] != nullptr &&
         std::memcmp(current_.data() + s * kSector, saved_[s]->data(), SectorSize(s)) != 0;
}

bool WriteBackAreaFile::HasPending() const {
  for (size_t s = 0; s < saved_.size(); ++s) {
    if (Changed(s)) return true;
  }
  return false;
}

std::vector<WriteBackAreaFile::Run> WriteBackAreaFile::PendingRuns() const {
  std::vector<Run> runs;
  const size_t sectors = saved_.size();
  for (size_t s = 0; s < sectors;) {
    if (!Changed(s)) {
      ++s;
      continue;
    }
    size_t end = s + 1;
    while (end < sectors && Changed(end)) ++end;
    const size_t from = s * kSector;
    const size_t to = std::min(end * kSector, current_.size());
    runs.push_back({from, to - from});
    s = end;
  }
  return runs;
}

std::vector<uint8_t> WriteBackAreaFile::CommittedBytes(const Run& run) const {
  std::vector<uint8_t> bytes(current_.begin() + run.pos, current_.begin() + run.pos + run.size);
  for (size_t s = run.pos / kSector; s * kSector < run.pos + run.size; ++s) {
    if (saved_[s] == nullptr) continue;
    const size_t from = std::max<size_t>(s * kSector, run.pos);
    const size_t to = std::min<size_t>(s * kSector + SectorSize(s), run.pos + run.size);
    std::memcpy(bytes.data() + (from - run.pos), saved_[s]->data() + (from - s * kSector),
                to - from);
  }
  return bytes;
}

bool WriteBackAreaFile::Commit() {
  if (!loaded_) return false;
  const std::vector<Run> runs = PendingRuns();
  for (const Run& run : runs) {
    if (!file_->WriteAt(run.pos, current_.data() + run.pos, run.size)) return false;
  }
  if (!runs.empty() && !file_->Sync()) return false;
  for (auto& sector : saved_) sector.reset();
  return true;
}

void WriteBackAreaFile::Discard() {
  for (size_t s = 0; s < saved_.size(); ++s) {
    if (saved_[s] == nullptr) continue;
    std::memcpy(current_.data() + s * kSector, saved_[s]->data(), SectorSize(s));
    saved_[s].reset();
  }
}

}  // namespace raf
