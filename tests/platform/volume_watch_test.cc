// The notices of volumes coming and going: the mount table's change
// condition on Linux, seen in a mount namespace of the test's own (where the
// system lets it make one), and the WM_DEVICECHANGE messages on Windows.
#include "platform/volume_watch.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#include <dbt.h>
#else
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32

// A plain file in place of the table opens but never tells of a change;
// a table that cannot be opened gives no descriptor.
TEST(MountTableWatch, PlainFileAndMissingTable) {
  raftest::TempFolder dir;
  raftest::WriteWholeFile(dir.File("mounts"), "/dev/sdb1 /media/CARD vfat rw 0 0\n");
  raf::MountTableWatch plain(dir.File("mounts"));
  EXPECT_GE(plain.Descriptor(), 0);
  raftest::WriteWholeFile(dir.File("mounts"), "");
  EXPECT_FALSE(plain.TakeChange());
  raf::MountTableWatch missing(dir.File("no-such-table"));
  EXPECT_EQ(-1, missing.Descriptor());
  EXPECT_FALSE(missing.TakeChange());
}

// What a child process in a mount namespace of its own saw: each step's
// failure is its exit code, 0 all went as it should, 77 no namespace here.
enum ChildResult {
  kAllSeen = 0,
  kChangeBeforeMount = 1,
  kNoWakeOnMount = 2,
  kNoChangeOnMount = 3,
  kChangeSeenTwice = 4,
  kNoChangeOnUnmount = 5,
  kNoNamespace = 77,
};

int WatchInOwnNamespace(const std::string& table, const std::string& point) {
  // A namespace of its own, as root or else as a user namespace's root;
  // its mounts stay out of the system's.
  if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return kNoNamespace;
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kNoNamespace;
  raf::MountTableWatch watch(table);
  if (watch.Descriptor() < 0) return kNoNamespace;
  if (watch.TakeChange()) return kChangeBeforeMount;
  if (mount("none", point.c_str(), "tmpfs", 0, nullptr) != 0) return kNoNamespace;
  // An event loop's wait on the descriptor wakes up (and clears the
  // condition); a second change is then seen by TakeChange.
  pollfd entry{watch.Descriptor(), POLLPRI, 0};
  if (poll(&entry, 1, 10000) != 1 || (entry.revents & POLLPRI) == 0) return kNoWakeOnMount;
  // A second file system over the first.
  if (mount("none", point.c_str(), "tmpfs", 0, nullptr) != 0) return kNoNamespace;
  if (!watch.TakeChange()) return kNoChangeOnMount;
  if (watch.TakeChange()) return kChangeSeenTwice;
  if (umount(point.c_str()) != 0) return kNoNamespace;
  if (!watch.TakeChange()) return kNoChangeOnUnmount;
  return kAllSeen;
}

TEST(MountTableWatch, MountAndUnmountAreNoticed) {
  for (const char* table : {"/proc/self/mounts", "/proc/self/mountinfo"}) {
    SCOPED_TRACE(table);
    raftest::TempFolder dir;
    const std::string point = dir.File("point");
    std::filesystem::create_directory(point);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(WatchInOwnNamespace(table, point));
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace) {
      GTEST_SKIP() << "no mount namespace of its own may be made here";
    }
    EXPECT_EQ(kAllSeen, WEXITSTATUS(status));
  }
}

TEST(VolumeChangeOf, NoMessagesHere) {
  int anything = 0;
  EXPECT_EQ(raf::VolumeEvent::kNone, raf::VolumeChangeOf(&anything).event);
  EXPECT_EQ(raf::VolumeEvent::kNone, raf::VolumeChangeOf(nullptr).event);
}

#else

// The messages the system sends every top-level window, as a native event
// filter gets them.
TEST(VolumeChangeOf, DeviceChangeMessages) {
  DEV_BROADCAST_VOLUME volume{};
  volume.dbcv_size = sizeof volume;
  volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
  volume.dbcv_unitmask = (1u << ('R' - 'A')) | (1u << ('S' - 'A'));
  DEV_BROADCAST_HDR port{};
  port.dbch_size = sizeof port;
  port.dbch_devicetype = DBT_DEVTYP_PORT;
  struct Case {
    const char* what;
    UINT message;
    WPARAM w;
    const void* l;
    raf::VolumeEvent event;
    const char* drives;
  };
  const Case kCases[] = {
      {"volume arrived", WM_DEVICECHANGE, DBT_DEVICEARRIVAL, &volume, raf::VolumeEvent::kArrived,
       "RS"},
      {"volume removed", WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, &volume,
       raf::VolumeEvent::kRemoved, "RS"},
      {"removal only asked about", WM_DEVICECHANGE, DBT_DEVICEQUERYREMOVE, &volume,
       raf::VolumeEvent::kNone, ""},
      {"a port arrived", WM_DEVICECHANGE, DBT_DEVICEARRIVAL, &port, raf::VolumeEvent::kNone, ""},
      {"devices changed, no details", WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, nullptr,
       raf::VolumeEvent::kNone, ""},
      {"another message", WM_PAINT, DBT_DEVICEARRIVAL, &volume, raf::VolumeEvent::kNone, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    MSG msg{};
    msg.message = c.message;
    msg.wParam = c.w;
    msg.lParam = reinterpret_cast<LPARAM>(c.l);
    const raf::VolumeChange change = raf::VolumeChangeOf(&msg);
    EXPECT_EQ(c.event, change.event);
    EXPECT_EQ(c.drives, change.drives);
  }
  EXPECT_EQ(raf::VolumeEvent::kNone, raf::VolumeChangeOf(nullptr).event);
}

TEST(MountTableWatch, NoneOnWindows) {
  raf::MountTableWatch watch;
  EXPECT_EQ(-1, watch.Descriptor());
  EXPECT_FALSE(watch.TakeChange());
}

#endif

}  // namespace
