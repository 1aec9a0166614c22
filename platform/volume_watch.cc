#include "platform/volume_watch.h"

#ifdef _WIN32
#include <windows.h>
#include <dbt.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace raf {

#ifdef _WIN32

namespace {

// "AR" for the bits of A: and R:.
std::string LettersOf(DWORD mask) {
  std::string letters;
  for (int bit = 0; bit < 26; ++bit) {
    if (mask & (DWORD{1} << bit)) letters += static_cast<char>('A' + bit);
  }
  return letters;
}

}  // namespace

MountTableWatch::MountTableWatch(const std::string&) {}
MountTableWatch::~MountTableWatch() = default;
VolumeChange VolumeChangeOf(const void* message) {
  const MSG* msg = static_cast<const MSG*>(message);
  if (msg == nullptr || msg->message != WM_DEVICECHANGE) return {};
  VolumeChange change;
  if (msg->wParam == DBT_DEVICEARRIVAL) {
    change.event = VolumeEvent::kArrived;
  } else if (msg->wParam == DBT_DEVICEREMOVECOMPLETE) {
    change.event = VolumeEvent::kRemoved;
  } else {
    return {};
  }
  const auto* head = reinterpret_cast<const DEV_BROADCAST_HDR*>(msg->lParam);
  if (head == nullptr || head->dbch_devicetype != DBT_DEVTYP_VOLUME ||
      head->dbch_size < sizeof(DEV_BROADCAST_VOLUME)) {
    return {};
  }
  change.drives = LettersOf(reinterpret_cast<const DEV_BROADCAST_VOLUME*>(head)->dbcv_unitmask);
  return change;
}

std::string DriveLetters() { return LettersOf(GetLogicalDrives()); }

#else

MountTableWatch::MountTableWatch(const std::string& mount_table)
    : fd_(open(mount_table.c_str(), O_RDONLY | O_CLOEXEC)) {}

MountTableWatch::~MountTableWatch() {
  if (fd_ >= 0) close(fd_);
}

VolumeChange VolumeChangeOf(const void*) { return {}; }

std::string DriveLetters() { return {}; }

#endif

}  // namespace raf
