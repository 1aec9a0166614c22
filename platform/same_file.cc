#include "platform/same_file.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/path_text.h"
#else
#include <sys/stat.h>
#endif

namespace raf {
namespace {

#ifdef _WIN32

struct FileIdentity {
  DWORD volume = 0;
  DWORD high = 0;
  DWORD low = 0;
};

// No access is asked for, only the file's attributes: the card is open and
// locked by this program, and a share mode would refuse a read.
bool IdentityOf(const std::string& path, FileIdentity& out) {
  const HANDLE file =
      CreateFileW(WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!ok) return false;
  out = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return true;
}

bool SameIdentity(const FileIdentity& a, const FileIdentity& b) {
  return a.volume == b.volume && a.high == b.high && a.low == b.low;
}

#else

using FileIdentity = struct stat;

bool IdentityOf(const std::string& path, FileIdentity& out) { return stat(path.c_str(), &out) == 0; }

bool SameIdentity(const FileIdentity& a, const FileIdentity& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

#endif

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  FileIdentity first{}, second{};
  return IdentityOf(a, first) && IdentityOf(b, second) && SameIdentity(first, second);
}

}  // namespace raf
