/*
 * Serves reads and writes from one copy of the file in memory, loaded by the constructor. WriteAt
 * marks the pages it touches; Sync passes the marked pages down and clears their marks, so changes
 * reach the file beneath at Sync alone.
 */
#include "bench/write_back_file.h"

#include <algorithm>
#include <cstring>

namespace rafbench {

WriteBackAreaFile::WriteBackAreaFile(std::unique_ptr<raf::AreaFile> file)
    : file_(std::move(file)),
      bytes_(file_->Size()),
      dirty_((bytes_.size() + kPage - 1) / kPage, false) {
  loaded_ = file_->ReadAt(0, bytes_.data(), bytes_.size());
}

bool WriteBackAreaFile::ReadAt(uint64_t pos, uint8_t* buf, size_t n) {
  // Testing pos first keeps the subtraction from wrapping, and pos + n, which could overflow, is
  // not formed before the range is known to fit.
  if (!loaded_ || pos > bytes_.size() || n > bytes_.size() - pos) {
    std::memset(buf, 0, n);
    return false;
  }
  std::memcpy(buf, bytes_.data() + pos, n);
  return true;
}

bool WriteBackAreaFile::WriteAt(uint64_t pos, const uint8_t* buf, size_t n) {
  if (!loaded_ || pos > bytes_.size() || n > bytes_.size() - pos) return false;
  std::memcpy(bytes_.data() + pos, buf, n);
  for (size_t page = pos / kPage; page * kPage < pos + n; ++page) dirty_[page] = true;
  return true;
}

bool WriteBackAreaFile::Sync() {
  bool ok = loaded_;
  for (size_t page = 0; ok && page < dirty_.size();) {
    if (!dirty_[page]) {
      ++page;
      continue;
    }
    size_t end = page;
    while (end < dirty_.size() && dirty_[end]) ++end;
    const size_t from = page * kPage;
    // The last page may be partial: with 5000 bytes, page 1 ends at 5000, not 8192.
    const size_t to = std::min(end * kPage, bytes_.size());
    ok = file_->WriteAt(from, bytes_.data() + from, to - from);
    // A run that did not reach the file stays to be written.
    if (ok) std::fill(dirty_.begin() + page, dirty_.begin() + end, false);
    page = end;
  }
  return file_->Sync() && ok;
}

}  // namespace rafbench
