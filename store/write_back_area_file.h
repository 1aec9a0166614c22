// WriteBackAreaFile: the layer under the store that makes one user action
// one write burst. It reads the whole image once when it is made, answers
// every read from memory and keeps every write in memory, marking the
// 256-byte sectors it changed. Nothing reaches the file beneath until the
// action's owner calls Commit: then the changed sectors go out as runs of
// adjacent sectors in ascending order, one write a run, and the file is
// synced once.
//
// Flush and Sync of this layer hand nothing to the file: the store's own
// flush and sync at the end of each operation only mark where an operation
// ended, and the action decides when the burst goes out (after its journal).
// A store above this layer therefore sees the same reads, results and
// transfer order as over the file itself; only the moment the bytes reach the
// file changes.
//
// Between actions the layer holds no pending bytes. Current() is what the
// store sees; the bytes the file held before the action are kept only for
// the sectors written since (copied on their first write); CommittedBytes
// gives a run as the file holds it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "store/area_file.h"

namespace raf {

// An allocator that leaves the bytes of a vector grown by resize as they
// are, for a buffer whose every byte the next read fills: the whole image
// is then written once, by the read, not first zeroed.
template <typename T>
struct UnfilledAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnfilledAllocator<U>;
  };
  UnfilledAllocator() = default;
  template <typename U>
  UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
// The image as the layer holds it.
using ImageBytes = std::vector<uint8_t, UnfilledAllocator<uint8_t>>;

class WriteBackAreaFile final : public AreaFile {
 public:
  static constexpr size_t kSector = 256;

  // A run of changed bytes: whole sectors, except that the last run ends at
  // the end of the file.
  struct Run {
    uint64_t pos = 0;
    size_t size = 0;
  };

  // The file beneath; its whole content is read at once. If that read fails
  // every later read and write reports failure (Loaded() is false).
  explicit WriteBackAreaFile(std::unique_ptr<AreaFile> file);

  bool ReadAt(uint64_t pos, uint8_t* buf, size_t n) override;
  bool WriteAt(uint64_t pos, const uint8_t* buf, size_t n) override;
  bool Flush() override { return loaded_; }
  bool Sync() override { return loaded_; }
  uint64_t Size() const override { return current_.size(); }

  bool Loaded() const { return loaded_; }
  // True when some write changed a byte since the last Commit or Discard.
  // Writing bytes equal to those held changes nothing.
  bool HasPending() const;
  // The runs of sectors that differ from what the file holds, ascending.
  std::vector<Run> PendingRuns() const;
  const ImageBytes& Current() const { return current_; }
  // The bytes of the run as the file holds them (before the action).
  std::vector<uint8_t> CommittedBytes(const Run& run) const;

  // Writes every pending run to the file beneath, then syncs it once. On
  // success the file holds Current(). On a failed write the remaining
  // runs are not written; either way false leaves the pending bytes pending
  // (the file beneath then holds an unknown mix: call Reload).
  bool Commit();
  // Forgets the pending bytes: reads see what the file holds again.
  void Discard();
  // Reads the whole file beneath again and forgets the pending bytes; false
  // (and every later transfer fails) when that read fails.
  bool Reload();

 private:
  using Sector = std::array<uint8_t, kSector>;
  bool Changed(size_t sector) const;
  // Keeps the sector's bytes as they are before its first write.
  [[gnu::noinline]] void Save(size_t sector);
  size_t SectorSize(size_t sector) const;

  std::unique_ptr<AreaFile> file_;
  ImageBytes current_;
  // Per sector: its bytes before the first write since the last commit;
  // null for a sector not written since.
  std::vector<std::unique_ptr<Sector>> saved_;
  bool loaded_ = false;
};

}  // namespace raf
