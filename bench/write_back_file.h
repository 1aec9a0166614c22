// WriteBackAreaFile: a measurement of what an import would cost if the file
// layer under the store gathered one user action's transfers, not a file
// layer the front ends use. It reads the whole image once when it is made,
// answers every read from memory, keeps every write in memory, and hands
// the changed bytes to the file beneath only on Sync, as runs of whole
// 4096-byte pages in ascending order, then syncs that file.
//
// What it gives up, and why the front ends do not use it as it stands:
// between two syncs the file holds none of the action's changes, so another
// program reading the image (or a crash of this one) sees the state of the
// last sync; and the runs reach the file in page order, not in the order of
// the store's writes, so a crash during Sync can leave a count written
// without its record. (The order of the store's writes already does not
// survive a power cut before the fsync: the system writes pages back in its
// own order.)
#pragma once

#include <memory>
#include <vector>

#include "store/area_file.h"

namespace rafbench {

class WriteBackAreaFile final : public raf::AreaFile {
 public:
  // The file beneath; its whole content is read at once. If that read fails
  // every later read reports failure.
  explicit WriteBackAreaFile(std::unique_ptr<raf::AreaFile> file);

  bool ReadAt(uint64_t pos, uint8_t* buf, size_t n) override;
  bool WriteAt(uint64_t pos, const uint8_t* buf, size_t n) override;
  bool Flush() override { return true; }  // the writes wait for Sync
  bool Sync() override;
  uint64_t Size() const override { return bytes_.size(); }

 private:
  static constexpr size_t kPage = 4096;

  std::unique_ptr<raf::AreaFile> file_;
  std::vector<uint8_t> bytes_;
  std::vector<bool> dirty_;  // one flag a page
  bool loaded_ = false;
};

}  // namespace rafbench
