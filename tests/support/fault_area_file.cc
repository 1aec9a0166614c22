#include "tests/support/fault_area_file.h"

#include <algorithm>
#include <cstring>

namespace raf::testing {
namespace {

bool Hits(int count, int chosen, bool from_then_on) {
  return chosen > 0 && (count == chosen || (from_then_on && count > chosen));
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Transfer& t) {
  static const char* const kNames[] = {"read", "write", "flush", "sync"};
  return out << "{" << kNames[t.kind] << " " << t.position << " " << t.length << "}";
}

std::vector<Transfer> FaultState::Of(TransferKind kind) const {
  std::vector<Transfer> out;
  std::copy_if(log.begin(), log.end(), std::back_inserter(out),
               [kind](const Transfer& t) { return t.kind == kind; });
  return out;
}

void FaultState::Reset() {
  log.clear();
  reads = writes = flushes = syncs = 0;
}

bool FaultAreaFile::ReadAt(uint64_t pos, uint8_t* buf, size_t n) {
  FaultState& s = *state_;
  s.log.push_back({kRead, pos, n});
  size_t allowed = n;
  if (Hits(++s.reads, s.fail_read, s.from_then_on)) allowed = s.fault == Fault::kShort ? n / 2 : 0;
  const size_t inside = pos < s.bytes.size() ? std::min<uint64_t>(n, s.bytes.size() - pos) : 0;
  const size_t moved = std::min(allowed, inside);
  if (moved > 0) std::memcpy(buf, s.bytes.data() + pos, moved);
  std::memset(buf + moved, 0, n - moved);
  return moved == n;
}

bool FaultAreaFile::WriteAt(uint64_t pos, const uint8_t* buf, size_t n) {
  FaultState& s = *state_;
  s.log.push_back({kWrite, pos, n});
  const bool hit = Hits(++s.writes, s.fail_write, s.from_then_on);
  if (pos > s.bytes.size() || n > s.bytes.size() - pos) return false;
  const size_t moved = hit ? (s.fault == Fault::kShort ? n / 2 : 0) : n;
  if (moved > 0) std::memcpy(s.bytes.data() + pos, buf, moved);
  return moved == n;
}

bool FaultAreaFile::Flush() {
  FaultState& s = *state_;
  s.log.push_back({kFlush, 0, 0});
  return !Hits(++s.flushes, s.fail_flush, s.from_then_on);
}

bool FaultAreaFile::Sync() {
  FaultState& s = *state_;
  s.log.push_back({kSync, 0, 0});
  return !Hits(++s.syncs, s.fail_sync, s.from_then_on);
}

}  // namespace raf::testing
