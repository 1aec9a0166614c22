#include "platform/session_ports.h"

#include <chrono>

#include "platform/action_journal.h"
#include "platform/device_area_file.h"
#include "store/read_ahead_area_file.h"

namespace raf {

SessionPorts PlatformSessionPorts() {
  SessionPorts ports;
  ports.open = OpenCardFile;
  ports.journal = [](const std::string& folder) -> std::unique_ptr<JournalFolder> {
    return std::make_unique<ActionJournal>(folder);
  };
  ports.hash = [](const uint8_t* bytes, size_t n) { return HashImage(bytes, n); };
  ports.now = [] {
    return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count());
  };
  ports.read_ahead = [](std::unique_ptr<AreaFile> file) {
    return ReadAheadAreaFile(std::move(file));
  };
  ports.same_file = SameFile;
  return ports;
}

}  // namespace raf
