// A test's AreaFile (memory, faults) as a card file, so that a card session
// or raf can be run over it: writable unless told, its lock held at once
// (the test is its only user) and its stamp the bytes' size.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "session/card_ports.h"
#include "tests/support/fault_area_file.h"

namespace raf::testing {

class CardOver final : public CardFile {
 public:
  explicit CardOver(std::unique_ptr<AreaFile> file, bool writable = true)
      : file_(std::move(file)), writable_(writable) {}
  bool ReadAt(uint64_t pos, uint8_t* buf, size_t n) override { return file_->ReadAt(pos, buf, n); }
  bool WriteAt(uint64_t pos, const uint8_t* buf, size_t n) override {
    return writable_ && file_->WriteAt(pos, buf, n);
  }
  bool Flush() override { return file_->Flush(); }
  bool Sync() override { return file_->Sync(); }
  uint64_t Size() const override { return file_->Size(); }
  bool Writable() const override { return writable_; }
  LockResult Lock(LockMode, int) override { return LockResult::kHeld; }
  void Unlock() override {}
  std::pair<uint64_t, int64_t> Stamp() override { return {file_->Size(), 0}; }

 private:
  std::unique_ptr<AreaFile> file_;
  bool writable_;
};

inline CardOpening OpenedAs(std::unique_ptr<AreaFile> file) {
  CardOpening opening;
  opening.file = std::make_unique<CardOver>(std::move(file));
  return opening;
}

// Every card opened as the same bytes in memory, with the state's faults.
inline std::function<CardOpening(const std::string&, bool)> FaultOpener(
    std::shared_ptr<FaultState> state) {
  return [state](const std::string&, bool) {
    return OpenedAs(std::make_unique<FaultAreaFile>(state));
  };
}

}  // namespace raf::testing
