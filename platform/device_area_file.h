// An AreaFile over an operating-system file handle, for the front ends: the
// image on the card is opened for reading and writing without truncation and
// never created; every transfer goes straight to the system (pread/pwrite,
// no stream buffer of our own) and is checked; Sync puts the written bytes
// on the device (fsync; FlushFileBuffers on Windows), so the store's
// SyncArea at the end of each user action really reaches the card.
//
// Size() is the size at open (for a block device, its length); a write that
// would pass it is refused and writes nothing. A read past it fills zeros and
// reports false.
//
// A file whose permission bits allow nobody to write it is refused as
// read-only even when the system would let the caller (root) write it, as
// a write-protected file on Windows is.
#pragma once

#include <memory>
#include <string>

#include "store/area_file.h"

namespace raf {

// nullptr when the file cannot be opened for reading and writing, is not a
// regular file or block device, or is read-only; why (if given) then holds
// one line saying so with the path.
std::unique_ptr<AreaFile> OpenDeviceAreaFile(const std::string& path, std::string* why);

}  // namespace raf
