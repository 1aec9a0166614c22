// FaultAreaFile: an AreaFile over bytes in memory that records every
// transfer and can fail the n-th read, write, flush or sync, or make a read
// or write come up short. Its state is shared, so a test keeps looking at the
// bytes and the log after RecordArea has taken the file:
//
//   auto state = std::make_shared<FaultState>(TempImage::FormattedBytes());
//   RecordArea area;
//   area.OpenArea(std::make_unique<FaultAreaFile>(state));
//   area.Mount();
//   state->log.clear();
//   area.AppendRecord(0, record);
//   EXPECT_EQ(state->Writes(), (std::vector<Transfer>{{kWrite, 5376, 8}, ...}));
//
// Like the real file it never grows: a write past the end of the bytes is
// refused whole, and a read past the end gives zeros and false.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "store/area_file.h"

namespace raf::testing {

enum TransferKind { kRead, kWrite, kFlush, kSync };

struct Transfer {
  TransferKind kind;
  uint64_t position = 0;  // 0 for kFlush and kSync
  size_t length = 0;      // 0 for kFlush and kSync
  friend bool operator==(const Transfer&, const Transfer&) = default;
};
std::ostream& operator<<(std::ostream& out, const Transfer& t);

// How the chosen transfer goes wrong.
enum class Fault {
  kFail,   // nothing moves (a read gives zeros)
  kShort,  // the first half of the bytes move (a read zero-fills the rest)
};

struct FaultState {
  explicit FaultState(std::vector<uint8_t> image) : bytes(std::move(image)) {}

  std::vector<uint8_t> bytes;
  std::vector<Transfer> log;  // every call, failed ones included, in order

  // 1-based number of the read / write / flush / sync that goes wrong,
  // counted from the start (or since the counters were last cleared); 0: none.
  int fail_read = 0;
  int fail_write = 0;
  int fail_flush = 0;
  int fail_sync = 0;
  Fault fault = Fault::kFail;
  bool from_then_on = false;  // every later transfer of that kind fails too

  int reads = 0, writes = 0, flushes = 0, syncs = 0;  // calls so far

  // The log filtered to one kind.
  std::vector<Transfer> Of(TransferKind kind) const;
  std::vector<Transfer> Writes() const { return Of(kWrite); }
  std::vector<Transfer> Reads() const { return Of(kRead); }
  // Clears the log and the call counters (not the fault settings).
  void Reset();
};

class FaultAreaFile final : public AreaFile {
 public:
  explicit FaultAreaFile(std::shared_ptr<FaultState> state) : state_(std::move(state)) {}

  bool ReadAt(uint64_t pos, uint8_t* buf, size_t n) override;
  bool WriteAt(uint64_t pos, const uint8_t* buf, size_t n) override;
  bool Flush() override;
  bool Sync() override;
  uint64_t Size() const override { return state_->bytes.size(); }

 private:
  std::shared_ptr<FaultState> state_;
};

}  // namespace raf::testing
