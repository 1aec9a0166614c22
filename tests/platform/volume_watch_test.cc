// The notices of volumes coming and going: the mount table's change
// condition on Linux, seen in a mount namespace of the test's own (where the
// system lets it make one); on Windows the WM_DEVICECHANGE messages and the
// drive letters, with a drive that Wine plugs in and pulls out.
#include "platform/volume_watch.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#include <dbt.h>
#include <winioctl.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/removable_media.h"
#else
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Whether the table changed since it was opened or since the last look,
// without waiting: the kernel answers a poll of the table with POLLPRI once
// for every change since the previous poll, and clears it as it answers.
bool TakeChange(const raf::MountTableWatch& watch) {
  if (watch.Descriptor() < 0) return false;
#ifndef _WIN32
  pollfd entry{watch.Descriptor(), POLLPRI, 0};
  if (poll(&entry, 1, 0) <= 0) return false;
  return (entry.revents & POLLPRI) != 0;
#else
  return false;
#endif
}

#ifndef _WIN32

// A plain file in place of the table opens but never tells of a change;
// a table that cannot be opened gives no descriptor.
TEST(MountTableWatch, PlainFileAndMissingTable) {
  raftest::TempFolder dir;
  raftest::WriteWholeFile(dir.File("mounts"), "/dev/sdb1 /media/CARD vfat rw 0 0\n");
  raf::MountTableWatch plain(dir.File("mounts"));
  EXPECT_GE(plain.Descriptor(), 0);
  raftest::WriteWholeFile(dir.File("mounts"), "");
  EXPECT_FALSE(TakeChange(plain));
  raf::MountTableWatch missing(dir.File("no-such-table"));
  EXPECT_EQ(-1, missing.Descriptor());
  EXPECT_FALSE(TakeChange(missing));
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
  if (TakeChange(watch)) return kChangeBeforeMount;
  if (mount("none", point.c_str(), "tmpfs", 0, nullptr) != 0) return kNoNamespace;
  // An event loop's wait on the descriptor wakes up (and clears the
  // condition); a second change is then seen by TakeChange.
  pollfd entry{watch.Descriptor(), POLLPRI, 0};
  if (poll(&entry, 1, 10000) != 1 || (entry.revents & POLLPRI) == 0) return kNoWakeOnMount;
  // A second file system over the first.
  if (mount("none", point.c_str(), "tmpfs", 0, nullptr) != 0) return kNoNamespace;
  if (!TakeChange(watch)) return kNoChangeOnMount;
  if (TakeChange(watch)) return kChangeSeenTwice;
  if (umount(point.c_str()) != 0) return kNoNamespace;
  if (!TakeChange(watch)) return kNoChangeOnUnmount;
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
  EXPECT_EQ("", raf::DriveLetters());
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

// Wine's mount manager defines a drive by letter for a Unix folder, as its
// drive settings do; the request is Wine's own, in no Windows header. (It
// tells no window of the user's: Wine 8 broadcasts WM_DEVICECHANGE from the
// services' desktop only.)
struct WineUnixDrive {
  ULONG size;
  ULONG type;
  ULONG fs_type;
  DWORD serial;
  ULONGLONG unix_dev;
  WCHAR letter;
  USHORT mount_point_offset;
  USHORT device_offset;
  USHORT label_offset;
};
constexpr DWORD kDefineUnixDrive =
    CTL_CODE(0x6d, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

// Defines letter: as a removable drive on unix_folder, or removes it when
// unix_folder is empty.
bool DefineWineDrive(wchar_t letter, const std::string& unix_folder) {
  const HANDLE manager = CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                     nullptr);
  if (manager == INVALID_HANDLE_VALUE) return false;
  std::vector<char> request(sizeof(WineUnixDrive) + unix_folder.size() + 1, 0);
  auto* drive = reinterpret_cast<WineUnixDrive*>(request.data());
  drive->size = static_cast<ULONG>(request.size());
  drive->type = unix_folder.empty() ? DRIVE_NO_ROOT_DIR : DRIVE_REMOVABLE;
  drive->letter = letter;
  if (!unix_folder.empty()) {
    drive->mount_point_offset = sizeof(WineUnixDrive);
    std::memcpy(request.data() + sizeof(WineUnixDrive), unix_folder.c_str(), unix_folder.size());
  }
  DWORD returned = 0;
  const BOOL done = DeviceIoControl(manager, kDefineUnixDrive, request.data(),
                                    static_cast<DWORD>(request.size()), nullptr, 0, &returned,
                                    nullptr);
  CloseHandle(manager);
  return done != FALSE;
}

// The Unix path of a Windows one, when running under Wine; empty elsewhere.
std::string UnixPathOf(const std::filesystem::path& path) {
  using Converter = char*(CDECL*)(LPCWSTR);
  const FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
  Converter convert = nullptr;
  std::memcpy(&convert, &found, sizeof convert);
  if (convert == nullptr) return {};
  char* unix_path = convert(path.wstring().c_str());
  if (unix_path == nullptr) return {};
  std::string text(unix_path);
  HeapFree(GetProcessHeap(), 0, unix_path);
  return text;
}

// A card plugged into a drive T: of Wine's and pulled again: T: comes as
// a removable drive among the letters, with a new card directory that holds
// the card's path, and goes again.
TEST(DriveLetters, WineDriveComesAndGoes) {
  raftest::TempFolder card;
  std::filesystem::create_directory(card.path() / "RAF");
  const std::string unix_folder = UnixPathOf(card.path());
  if (unix_folder.empty()) GTEST_SKIP() << "not under Wine";
  if (GetDriveTypeW(L"T:\\") != DRIVE_NO_ROOT_DIR) GTEST_SKIP() << "T: is taken";

  const std::vector<std::string> before = raf::RemovableMountPoints();
  const std::string letters_before = raf::DriveLetters();
  EXPECT_EQ(std::string::npos, letters_before.find('T'));
  ASSERT_TRUE(DefineWineDrive(L'T', unix_folder)) << GetLastError();
  const std::vector<std::string> now = raf::RemovableMountPoints();
  const std::string letters_now = raf::DriveLetters();
  const std::string new_card = raf::NewCardDirectory(before, now);
  const bool removed = DefineWineDrive(L'T', "");
  const std::vector<std::string> after = raf::RemovableMountPoints();
  const std::string letters_after = raf::DriveLetters();

  EXPECT_NE(std::string::npos, letters_now.find('T'));
  EXPECT_EQ("T:\\RAF", new_card);
  EXPECT_EQ("T:\\", raf::MountPointHolding("T:\\RAF\\P1.RAF", now));
  ASSERT_TRUE(removed);
  EXPECT_EQ(before, after);
  EXPECT_EQ(letters_before, letters_after);
  EXPECT_EQ("", raf::MountPointHolding("T:\\RAF\\P1.RAF", after));
}

TEST(MountTableWatch, NoneOnWindows) {
  EXPECT_FALSE(raf::DriveLetters().empty());
  raf::MountTableWatch watch;
  EXPECT_EQ(-1, watch.Descriptor());
  EXPECT_FALSE(TakeChange(watch));
}

#endif

}  // namespace
