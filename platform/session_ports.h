// The card session's ports on this system: the card file and its lock
// (platform/device_area_file.h), the journal folder (platform/
// action_journal.h), XXH3 for the image's hash, the wall clock, the
// read-ahead window for reading commands and the file system's own answer
// to whether two paths name one file.
#pragma once

#include <string>

#include "platform/same_file.h"
#include "session/card_ports.h"

namespace raf {

SessionPorts PlatformSessionPorts();

}  // namespace raf
