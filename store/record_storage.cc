// Record storage: 1080 blocks of 8 sectors of 6 slots of 42 bytes after the
// header. The block table says which file owns a block and how many of its
// slots are used; the slot bitmap (1 = free) says which. A file's record n is
// its n-th used slot in block, sector, slot order, so the numbering follows
// the places of the slots, not the time of writing.
#include <algorithm>
#include <cstring>

#include "store/byte_order.h"
#include "store/fixed_value.h"
#include "store/record_area.h"

namespace raf {
namespace {

constexpr uint8_t kSlotBits = 0x3F;  // bits 0..5; bits 6 and 7 are not slots

uint8_t OwnerOf(FileNo file) { return static_cast<uint8_t>(file + 1); }

}  // namespace

AreaAddress RecordArea::SlotAddress(SlotPosition position) {
  const uint32_t sector = kFirstRecordSector + kSectorsPerBlock * position.block + position.sector;
  return AreaAddress::At(sector * kSectorSize + kRecordSize * position.slot);
}

bool RecordArea::ReadBitmap(int block, uint8_t bitmap[8]) {
  return Read(kSlotBitmapOffset + 8 * block, bitmap, 8);
}

bool RecordArea::WriteBitmap(int block, const uint8_t bitmap[8]) {
  return Write(kSlotBitmapOffset + 8 * block, bitmap, 8);
}

// The first free slot of the bitmap, taken (its bit cleared); false when
// no sector has one.
bool RecordArea::TakeSlotIn(uint8_t bitmap[8], SlotPosition& position) {
  for (int s = 0; s < kSectorsPerBlock; ++s) {
    if ((bitmap[s] & kSlotBits) == 0) continue;
    int k = 0;
    while ((bitmap[s] & (1 << k)) == 0) ++k;
    bitmap[s] = static_cast<uint8_t>(bitmap[s] & ~(1 << k));
    position.sector = static_cast<uint8_t>(s);
    position.slot = static_cast<uint8_t>(k);
    return true;
  }
  return false;
}

StoreResult RecordArea::TakeFreeSlot(SlotPosition& position) {
  if (position.block >= kBlocks) return kRefused;
  uint8_t bitmap[8];
  if (!ReadBitmap(position.block, bitmap)) return kTransferFailed;
  SlotPosition taken = position;
  if (!TakeSlotIn(bitmap, taken)) return kRefused;
  if (!WriteBitmap(position.block, bitmap)) return kTransferFailed;
  position = taken;
  return kDone;
}

// The first block the file owns with a free slot, else the first free
// block (owned tells which), else -1: the plain scan from block 0, kept to
// the blocks the hint leaves open (see SlotHint in record_area.h).
int RecordArea::ChooseBlock(FileNo file, bool& owned) const {
  const bool hinted = slot_hint_.file == file;
  const int to = hinted ? slot_hint_.owned_to : kBlocks;
  owned = true;
  for (int b = hinted ? slot_hint_.owned_from : 0; b < to; ++b) {
    if (blocks_[b].owner == OwnerOf(file) && blocks_[b].used < kSlotsPerBlock) return b;
  }
  owned = false;
  for (int b = slot_hint_.free_from; b < kBlocks; ++b) {
    if (blocks_[b].owner == kEndOfList) return b;
  }
  return -1;
}

// A slot of chosen taken for the file: its table pair counted and written,
// the hint moved on.
bool RecordArea::ClaimSlot(FileNo file, int chosen, bool owned) {
  const bool hinted = slot_hint_.file == file;
  blocks_[chosen].owner = OwnerOf(file);
  ++blocks_[chosen].used;
  const bool full = blocks_[chosen].used >= kSlotsPerBlock;
  if (owned) {
    // No block before chosen qualified; a block it filled no longer does.
    slot_hint_ = {file, full ? chosen + 1 : chosen, hinted ? slot_hint_.owned_to : kBlocks,
                  slot_hint_.free_from};
  } else {
    // No block of the file had room, and the free block taken was the first
    // free one: chosen is now the only block that can qualify.
    slot_hint_ = {file, full ? chosen + 1 : chosen, chosen + 1, chosen + 1};
  }
  return StoreBlockPair(chosen);
}

StoreResult RecordArea::AllocateSlot(FileNo file, SlotPosition& position) {
  if (file > kKnownPointFile) return kRefused;
  bool owned = false;
  const int chosen = ChooseBlock(file, owned);
  if (chosen < 0) return kAreaFull;
  SlotPosition taken{static_cast<uint16_t>(chosen), 0, 0};
  // A block whose bitmap has no free slot, whatever its used count says,
  // gives no slot, and no other block is tried: the append finds no slot to
  // take (kAreaFull) and writes nothing. Format is the remedy for such
  // tables.
  if (const StoreResult r = TakeFreeSlot(taken); r != kDone) return r == kRefused ? kAreaFull : r;
  if (!ClaimSlot(file, chosen, owned)) return kTransferFailed;
  position = taken;
  return kDone;
}

StoreResult RecordArea::AppendRecord(FileNo file, const JobRecord& record) {
  if (file > kKnownPointFile) return kRefused;
  uint16_t count = 0;
  if (!ReadU16(CountPosition(file), count)) return kTransferFailed;
  if (count >= kMaxRecordsPerFile) return kFileFull;
  SlotPosition position;
  const StoreResult allocated = AllocateSlot(file, position);
  // Full area with nothing written: nothing to flush.
  if (allocated == kAreaFull) return kAreaFull;
  bool ok = allocated == kDone;
  ok = ok && Write(SlotAddress(position).Position(), record.data(), record.size());
  ok = ok && WriteU16(CountPosition(file), static_cast<uint16_t>(count + 1));
  if (ok) {
    --free_slot_count_;
    ok = StoreFreeSlotCount();
  }
  return Finish(ok);
}

StoreResult RecordArea::AppendRecords(FileNo file, const JobRecord* records, size_t count,
                                      size_t& stored) {
  stored = 0;
  if (count == 0) return kDone;
  if (file > kKnownPointFile) return kRefused;
  // The count and the bitmap of the block being filled are read once and
  // then kept as this run writes them: nothing else writes between the
  // appends of one call.
  uint16_t file_count = 0;
  if (!ReadU16(CountPosition(file), file_count)) return kTransferFailed;
  int bitmap_block = -1;
  uint8_t bitmap[8];
  for (; stored < count; ++stored) {
    if (file_count >= kMaxRecordsPerFile) return kFileFull;
    bool owned = false;
    const int chosen = ChooseBlock(file, owned);
    if (chosen < 0) return kAreaFull;
    if (chosen != bitmap_block) {
      if (!ReadBitmap(chosen, bitmap)) return kTransferFailed;
      bitmap_block = chosen;
    }
    SlotPosition position{static_cast<uint16_t>(chosen), 0, 0};
    if (!TakeSlotIn(bitmap, position)) return kAreaFull;  // as AllocateSlot: see there
    bool ok = WriteBitmap(chosen, bitmap) && ClaimSlot(file, chosen, owned);
    ok = ok && Write(SlotAddress(position).Position(), records[stored].data(), kRecordSize);
    ok = ok && WriteU16(CountPosition(file), ++file_count);
    if (ok) {
      --free_slot_count_;
      ok = StoreFreeSlotCount();
    }
    if (Finish(ok) != kDone) return kTransferFailed;
  }
  return kDone;
}

bool RecordArea::FindRecordBlock(FileNo file, uint16_t n, int& block, int& before) const {
  if (file > kKnownPointFile) return false;
  int total = 0;
  for (int b = 0; b < kBlocks; ++b) {
    if (blocks_[b].owner != OwnerOf(file)) continue;
    if (total + blocks_[b].used > n) {
      block = b;
      before = total;
      return true;
    }
    total += blocks_[b].used;
  }
  return false;
}

StoreResult RecordArea::Locate(FileNo file, uint16_t n, SlotPosition& position) {
  int block = 0;
  int t = 0;
  if (!FindRecordBlock(file, n, block, t)) return kNotFound;
  uint8_t bitmap[8];
  if (!ReadBitmap(block, bitmap)) return kTransferFailed;
  for (int s = 0; s < kSectorsPerBlock; ++s) {
    if ((bitmap[s] & kSlotBits) == kSlotBits) continue;
    for (int k = 0; k < kSlotsPerSector; ++k) {
      if (bitmap[s] & (1 << k)) continue;
      if (t == n) {
        position = {static_cast<uint16_t>(block), static_cast<uint8_t>(s), static_cast<uint8_t>(k)};
        return kDone;
      }
      ++t;
    }
  }
  // The used count promised more slots than the bitmap holds.
  return kNotFound;
}

std::optional<SlotPosition> RecordArea::LocateRecord(FileNo file, uint16_t n) {
  SlotPosition position;
  if (Locate(file, n, position) != kDone) return std::nullopt;
  return position;
}

StoreResult RecordArea::ReadRecord(FileNo file, uint16_t n, JobRecord& out) {
  SlotPosition position;
  if (const StoreResult r = Locate(file, n, position); r != kDone) {
    out.fill(0);
    return r;
  }
  return Read(SlotAddress(position).Position(), out.data(), out.size()) ? kDone : kTransferFailed;
}

StoreResult RecordArea::DeleteRecord(FileNo file, uint16_t n) {
  SlotPosition position;
  if (const StoreResult r = Locate(file, n, position); r != kDone) return r;
  uint16_t count = 0;
  uint8_t bitmap[8];
  if (!ReadU16(CountPosition(file), count) || !ReadBitmap(position.block, bitmap)) {
    return kTransferFailed;
  }
  // A record the count does not claim stays: lowering a count of 0 would
  // wrap it to 65535 records.
  if (n >= count) return kNotFound;
  bitmap[position.sector] = static_cast<uint8_t>(bitmap[position.sector] | (1 << position.slot));
  bool ok = WriteBitmap(position.block, bitmap);
  slot_hint_ = {};  // the block gets a free slot back, or is free
  BlockEntry& entry = blocks_[position.block];
  if (ok) {
    if (--entry.used == 0) entry.owner = kEndOfList;
    ok = StoreBlockPair(position.block);
  }
  ok = ok && WriteU16(CountPosition(file), static_cast<uint16_t>(count - 1));
  if (ok) {
    ++free_slot_count_;
    ok = StoreFreeSlotCount();
  }
  return Finish(ok);
}

std::string RecordArea::RecordName(FileNo file, uint16_t n) {
  const std::optional<SlotPosition> position = LocateRecord(file, n);
  if (!position) return {};
  uint8_t head[10];
  if (!Read(SlotAddress(*position).Position(), head, sizeof head)) return {};
  std::string name;
  for (int i = 1; i <= kMaxNameLength && head[i] >= 0x20 && head[i] <= 0x7E; ++i) {
    name += static_cast<char>(head[i]);
  }
  return name;
}

std::string KnownLineOf(const JobRecord& record) {
  std::string line;
  RecordArea::AppendKnownPointLine(line, record);
  return line;
}

RecordArea::KnownPoint RecordArea::KnownPointOf(const JobRecord& record) {
  const auto* name = reinterpret_cast<const char*>(record.data() + 1);
  const size_t length = std::find(name, name + kMaxNameLength, '\0') - name;
  return {std::string_view(name, length), ReadFixed(record.data() + 19),
          ReadFixed(record.data() + 25), ReadFixed(record.data() + 31)};
}

void RecordArea::AppendKnownPointLine(std::string& line, const JobRecord& record) {
  const KnownPoint point = KnownPointOf(record);
  // "%-8s  %-12s  %-12s  %-12s" of the name and N, E and Z aligned.
  const size_t start = line.size();
  line += point.name;
  if (line.size() - start < 8) line.append(8 - (line.size() - start), ' ');
  for (const FixedValue value : {point.n, point.e, point.z}) {
    line.append(2, ' ');
    const size_t value_start = line.size();
    AppendFixedTextAligned(line, value);
    if (line.size() - value_start < 12) line.append(12 - (line.size() - value_start), ' ');
  }
}

std::string RecordArea::KnownPointLine(uint16_t n) {
  JobRecord record;
  if (ReadRecord(kKnownPointFile, n, record) != kDone) return {};
  std::string line;
  AppendKnownPointLine(line, record);
  return line;
}

std::vector<std::optional<JobRecord>> RecordArea::ListRecords(FileNo file) {
  const uint16_t count = RecordCount(file);
  std::vector<std::optional<JobRecord>> records(count);
  if (file > kKnownPointFile) return records;
  // Block by block as LocateRecord numbers them: the records total..total+used-1
  // are the first `used` used slots of the block, read a sector at a time.
  int total = 0;
  for (int b = 0; b < kBlocks && total < count; ++b) {
    if (blocks_[b].owner != OwnerOf(file)) continue;
    const int used = blocks_[b].used;
    uint8_t bitmap[8];
    if (used > 0 && ReadBitmap(b, bitmap)) {
      int n = total;
      for (int s = 0; s < kSectorsPerBlock && n < total + used && n < count; ++s) {
        if ((bitmap[s] & kSlotBits) == kSlotBits) continue;
        uint8_t sector[kSlotsPerSector * kRecordSize];
        const SlotPosition first{static_cast<uint16_t>(b), static_cast<uint8_t>(s), 0};
        // One read for the sector; if it fails (a short image, say), each
        // slot on its own, so a record is missing exactly when ReadRecord
        // of it would fail.
        const bool whole = Read(SlotAddress(first).Position(), sector, sizeof sector);
        for (int k = 0; k < kSlotsPerSector && n < total + used && n < count; ++k) {
          if (bitmap[s] & (1 << k)) continue;
          JobRecord record;
          const uint8_t* slot = sector + kRecordSize * k;
          if (!whole) {
            const SlotPosition one{first.block, first.sector, static_cast<uint8_t>(k)};
            if (!Read(SlotAddress(one).Position(), record.data(), record.size())) {
              ++n;
              continue;
            }
            slot = record.data();
          }
          std::memcpy(records[n++].emplace().data(), slot, kRecordSize);
        }
      }
    }
    total += used;
  }
  return records;
}

std::vector<std::string> RecordArea::KnownPointLines() {
  std::vector<std::string> lines;
  for (const std::optional<JobRecord>& record : ListRecords(kKnownPointFile)) {
    lines.emplace_back();
    if (record) AppendKnownPointLine(lines.back(), *record);
  }
  return lines;
}

}  // namespace raf
