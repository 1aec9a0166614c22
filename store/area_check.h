// A read-only check of an image's tables against each other, for `raf check`
// and the reliability tests. It reads the header straight from the file (no
// Mount needed), and the used slots' sectors, and reports every disagreement
// as one line saying where it is and what was expected. It never writes.
#pragma once

#include <string>
#include <vector>

#include "store/record_area.h"

namespace raf {

struct CheckReport {
  std::vector<std::string> problems;  // empty: consistent
  bool transfer_failed = false;       // a read failed or came up short
};

// What the check reads: the header's tables alone (16384 bytes, cheap
// enough for every command), or also the record sectors whose slots the
// bitmaps mark used, to find a used slot that was never written.
enum class CheckScope { kTables, kTablesAndSlots };

CheckReport CheckArea(RecordArea& area, CheckScope scope = CheckScope::kTablesAndSlots);

}  // namespace raf
