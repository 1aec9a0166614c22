// Notices of volumes coming and going, so that a card plugged in can be
// offered and one pulled out reported at once. They only say when to look
// again; what is mounted now is RemovableMountPoints (removable_media.h).
//
// Linux: the kernel marks the mount table under /proc (/proc/self/mounts,
// /proc/self/mountinfo) with an exceptional condition (POLLPRI) each time a
// file system is mounted or unmounted in the process's namespace. A
// MountTableWatch holds the table open; the program's event loop waits on
// Descriptor() for that condition, and its own wait clears it. A plain file
// in place of the table never signals.
//
// Windows: the system sends WM_DEVICECHANGE to every top-level window when a
// volume arrives or goes (a card put into a reader that already has its
// letter, too); VolumeChangeOf reads one message as a native event filter
// gets it. Where no such message comes (Wine defines and removes drives
// without telling the user's windows), a drive letter that comes or goes
// shows in DriveLetters.
#pragma once

#include <string>

namespace raf {

class MountTableWatch {
 public:
  explicit MountTableWatch(const std::string& mount_table = "/proc/self/mounts");
  ~MountTableWatch();
  MountTableWatch(const MountTableWatch&) = delete;
  MountTableWatch& operator=(const MountTableWatch&) = delete;

  // The open table to wait on for POLLPRI; -1 when it could not be opened,
  // and always on Windows.
  int Descriptor() const { return fd_; }

 private:
  int fd_ = -1;
};

enum class VolumeEvent { kNone, kArrived, kRemoved };

struct VolumeChange {
  VolumeEvent event = VolumeEvent::kNone;
  std::string drives;  // the letters the message names, "R" or "EF"; Windows only
};

// The volume change a window message tells of: `message` is the MSG of a
// native event filter on Windows; everything else, and every message on
// other systems, is kNone.
VolumeChange VolumeChangeOf(const void* message);

// The letters of the drives there are now, "CDR"; empty on other systems.
std::string DriveLetters();

}  // namespace raf
