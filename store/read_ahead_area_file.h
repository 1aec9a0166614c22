// A read-only AreaFile over another one, for the commands that only read the
// image (listings, exports, info, check). It serves reads from two windows of
// kReadAheadWindow bytes each, aligned to their size; a read that neither
// holds reloads the one used less lately with one read of the file beneath.
// Two, because a listing moves between the slot bitmaps at the start of the
// image and the sectors of each block: with one window every block would
// load both again. A listing of 3072 records then costs a few dozen reads of
// the file in place of several hundred small ones, and memory stays two
// windows whatever the image holds.
//
// The contract is the AreaFile one (store/area_file.h), with these terms:
//   - every write is refused and writes nothing; Flush and Sync have nothing
//     to hand on and succeed without touching the file;
//   - bytes at or past Size() (the size the file beneath had when it was
//     opened) read as 0 and make the read report false, as the device file
//     does for a file that keeps its size;
//   - a window that could not be read whole (the read beneath failed or came
//     up short) is not kept: the read that needed it gets the bytes that
//     arrived, zeros for the rest, and false; the next read tries again.
//     A read may so report a failure of bytes near the ones it asked for,
//     never a success the file beneath did not give.
// A window is never written back, so nothing read through it can reach
// the file.
#pragma once

#include <cstddef>
#include <memory>

#include "store/area_file.h"

namespace raf {

inline constexpr size_t kReadAheadWindow = 64 * 1024;  // bytes

// Takes the file over; nullptr for nullptr.
std::unique_ptr<AreaFile> ReadAheadAreaFile(std::unique_ptr<AreaFile> file);

}  // namespace raf
