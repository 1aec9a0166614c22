// Every operation of the store run on a record area whose tables may be
// anything: a card pulled half way through a change, a damaged header, a
// short or long image. Each call checks that the operation gave one of the
// results it is allowed to give (and, where a success promises something,
// that it holds), and collects a complaint for every one that did not.
// Under ASan/UBSan a crash or an access outside a buffer stops the run.
//
// The write check (StrayWrites) holds the transfer log against the only
// places the store ever writes: a header field, the whole of a table or a
// piece of it as the store moves it, a directory entry's name and count, a
// code entry, one slot bitmap, one record slot. Any other write, or one past
// the image, is a complaint: damaged tables must never steer a write into
// the rest of the image.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "store/record_area.h"
#include "tests/support/fault_area_file.h"

namespace raf::testing {

struct Battery {
  std::vector<std::string> complaints;
  int transfer_failures = 0;  // results of kTransferFailed seen
};

// Reads everything first (job list, records, known points, codes, the
// check), then runs each changing operation once on the first job, the
// known points and the codes, and last Format. Bounded: at most a few
// records of a few jobs are read, so it stays fast on any tables.
Battery RunEveryOperation(RecordArea& area);

// One operation chosen by rng, with arguments that may lie out of range;
// adds to battery what went wrong.
void RunRandomOperation(RecordArea& area, std::mt19937& rng, Battery& battery);

// Writes of the log that the store should never make (see above).
std::vector<std::string> StrayWrites(const std::vector<Transfer>& log, uint64_t image_size);

// Whether a write of length bytes at position is one the store makes.
bool IsStoreWrite(uint64_t position, size_t length);

}  // namespace raf::testing
