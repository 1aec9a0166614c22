// The card's image file over an operating-system file handle, for the front
// ends: opened without truncation and never created; every transfer goes
// straight to the system (pread/pwrite, no stream buffer of our own) and is
// checked; Sync puts the written bytes on the device (fsync;
// FlushFileBuffers on Windows), so the sync at the end of each action really
// reaches the card.
//
// Size() is the size at open (for a block device, its length); a write that
// would pass it is refused and writes nothing. A read past it fills zeros and
// reports false.
//
// The card's lock lies on the file itself: flock on Linux (one lock per
// open file description, so two sessions in one process meet each other
// too), LockFileEx on one byte far beyond the image on Windows. A lock held
// elsewhere is waited for in the system, up to the wait given: a blocking
// flock ended by a timer on Linux, LockFileEx on an overlapped handle of
// its own with a bounded wait on Windows; waiters are then served as the
// holders let go, never by the luck of a poll. Where the system cannot wait
// so (Wine queues no overlapped lock request; systems other than Linux and
// Windows) the lock is tried again every few milliseconds.
#pragma once

#include <memory>
#include <string>

#include "session/card_ports.h"

namespace raf {

// Opens a regular file or block device. writable asks for reading and
// writing; a file the system will not let be written (a write-protected
// card, a read-only mount, no permission) is then opened for reading only,
// with why saying so. A file whose permission bits allow nobody to write it
// counts as read-only even when the system would let the caller (root)
// write it, as a read-only file on Windows does.
CardOpening OpenCardFile(const std::string& path, bool writable);

}  // namespace raf
