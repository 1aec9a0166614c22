// One journal entry with every field set and two runs, for the tests of its
// encoding and of the journal folder.
#pragma once

#include <cstdint>
#include <vector>

#include "session/journal_entry.h"

namespace raftest {

inline raf::JournalEntry SampleEntry() {
  raf::JournalEntry e;
  e.sequence = 7;
  e.undoes = 3;
  e.time = 1766577600;
  e.image_size = 2228224;
  e.before = {1, 2};
  e.after = {3, 4};
  e.image_path = "/media/card/CARD.RAF";
  e.words = "job-del ROAD01";
  e.runs = {{256, std::vector<uint8_t>(256, 0xAB)}, {16384, std::vector<uint8_t>(512, 7)}};
  return e;
}

}  // namespace raftest
