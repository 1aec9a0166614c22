// The test seam of record_area.h: the record area's slot steps, which the
// product reaches only through AppendRecord, ReadRecord and DeleteRecord,
// for tests that check them one by one.
#pragma once

#include <optional>

#include "store/record_area.h"

namespace raf {

struct SlotAccess {
  static AreaAddress SlotAddress(SlotPosition position) { return RecordArea::SlotAddress(position); }
  static std::optional<SlotPosition> LocateRecord(RecordArea& area, FileNo file, uint16_t n) {
    return area.LocateRecord(file, n);
  }
  static StoreResult AllocateSlot(RecordArea& area, FileNo file, SlotPosition& position) {
    return area.AllocateSlot(file, position);
  }
  static StoreResult TakeFreeSlot(RecordArea& area, SlotPosition& position) {
    return area.TakeFreeSlot(position);
  }
};

}  // namespace raf
