#include "platform/device_area_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/os_error.h"
#include "platform/path_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace raf {
namespace {

// True when [pos, pos + n) lies within size, without overflow.
bool Within(uint64_t pos, size_t n, uint64_t size) { return pos <= size && n <= size - pos; }

// One system transfer at a position: the bytes moved, 0 at the end of the
// file, -1 on an error. Callers loop until everything has moved.
#ifdef _WIN32
using Handle = HANDLE;

long long Transfer(Handle h, uint64_t pos, uint8_t* buf, size_t n, bool write) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(pos);
  at.OffsetHigh = static_cast<DWORD>(pos >> 32);
  const DWORD want = static_cast<DWORD>(std::min<size_t>(n, 1u << 30));
  DWORD moved = 0;
  const BOOL ok = write ? WriteFile(h, buf, want, &moved, &at) : ReadFile(h, buf, want, &moved, &at);
  if (!ok) return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  return moved;
}
bool SyncHandle(Handle h) { return FlushFileBuffers(h) != 0; }
void CloseSystemHandle(Handle h) { CloseHandle(h); }
#else
using Handle = int;

long long Transfer(Handle fd, uint64_t pos, uint8_t* buf, size_t n, bool write) {
  for (;;) {
    const ssize_t moved = write ? pwrite(fd, buf, n, static_cast<off_t>(pos))
                                : pread(fd, buf, n, static_cast<off_t>(pos));
    if (moved < 0 && errno == EINTR) continue;
    return moved;
  }
}
bool SyncHandle(Handle fd) {
  int r;
  do {
    r = fsync(fd);
  } while (r != 0 && errno == EINTR);
  return r == 0;
}
void CloseSystemHandle(Handle fd) { close(fd); }
#endif

// How long to sleep between tries for a lock another program holds: short
// at first (an action of raf takes milliseconds), longer later.
int LockPause(int tries) { return tries < 10 ? 2 : tries < 50 ? 10 : 50; }

#ifdef _WIN32
// The lock lies on one byte far beyond any image: Windows locks are
// mandatory for the bytes they cover, and no transfer of the image may meet
// it.
constexpr DWORD kLockOffsetHigh = 0x40000000u;

// 0: held; 1: held by another; -1: the system refused.
int TryLock(Handle h, LockMode mode) {
  OVERLAPPED at = {};
  at.OffsetHigh = kLockOffsetHigh;
  DWORD flags = LOCKFILE_FAIL_IMMEDIATELY;
  if (mode == LockMode::kExclusive) flags |= LOCKFILE_EXCLUSIVE_LOCK;
  if (LockFileEx(h, flags, 0, 1, 0, &at)) return 0;
  const DWORD error = GetLastError();
  return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? 1 : -1;
}
void DropLock(Handle h) {
  OVERLAPPED at = {};
  at.OffsetHigh = kLockOffsetHigh;
  UnlockFileEx(h, 0, 1, 0, &at);
}
std::pair<uint64_t, int64_t> StampOf(Handle h) {
  LARGE_INTEGER size;
  FILETIME written;
  if (!GetFileSizeEx(h, &size) || !GetFileTime(h, nullptr, nullptr, &written)) return {0, 0};
  // 100 ns steps since 1601, as nanoseconds since 1970.
  const int64_t ticks =
      static_cast<int64_t>((uint64_t{written.dwHighDateTime} << 32) | written.dwLowDateTime);
  return {static_cast<uint64_t>(size.QuadPart), (ticks - 116444736000000000LL) * 100};
}
#else
int TryLock(Handle fd, LockMode mode) {
  const int how = (mode == LockMode::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  for (;;) {
    if (flock(fd, how) == 0) return 0;
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? 1 : -1;
  }
}
void DropLock(Handle fd) { flock(fd, LOCK_UN); }
std::pair<uint64_t, int64_t> StampOf(Handle fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return {0, 0};
  return {static_cast<uint64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}
#endif

#ifdef _WIN32
bool SameFileAs(Handle h, const std::string& path) {
  BY_HANDLE_FILE_INFORMATION open_info, named_info;
  if (!GetFileInformationByHandle(h, &open_info)) return true;
  HANDLE named = CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  const bool got = GetFileInformationByHandle(named, &named_info) != 0;
  CloseHandle(named);
  return !got || (open_info.dwVolumeSerialNumber == named_info.dwVolumeSerialNumber &&
                  open_info.nFileIndexHigh == named_info.nFileIndexHigh &&
                  open_info.nFileIndexLow == named_info.nFileIndexLow);
}
#else
bool SameFileAs(Handle fd, const std::string& path) {
  struct stat open_st, named_st;
  if (fstat(fd, &open_st) != 0) return true;
  if (stat(path.c_str(), &named_st) != 0) return false;
  return open_st.st_dev == named_st.st_dev && open_st.st_ino == named_st.st_ino;
}
#endif

class DeviceAreaFile final : public CardFile {
 public:
  DeviceAreaFile(Handle handle, uint64_t size, bool writable)
      : handle_(handle), size_(size), writable_(writable) {}
  ~DeviceAreaFile() override { CloseSystemHandle(handle_); }
  DeviceAreaFile(const DeviceAreaFile&) = delete;
  DeviceAreaFile& operator=(const DeviceAreaFile&) = delete;

  bool ReadAt(uint64_t pos, uint8_t* buf, size_t n) override {
    const size_t done = Move(pos, buf, n, false);
    if (done < n) std::memset(buf + done, 0, n - done);
    return done == n;
  }
  bool WriteAt(uint64_t pos, const uint8_t* buf, size_t n) override {
    if (!writable_ || !Within(pos, n, size_)) return false;
    return Move(pos, const_cast<uint8_t*>(buf), n, true) == n;
  }
  // Every transfer goes straight to the system; there is no buffer here.
  bool Flush() override { return true; }
  bool Sync() override { return writable_ && SyncHandle(handle_); }
  uint64_t Size() const override { return size_; }

  bool Writable() const override { return writable_; }
  LockResult Lock(LockMode mode, int wait_ms) override {
    if (held_ && mode_ == mode) return LockResult::kHeld;
    // A lock of the other mode is given up first: the system changes a
    // lock's mode, where it can, only by taking it anew.
    if (held_) Unlock();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (int tries = 0;; ++tries) {
      const int got = TryLock(handle_, mode);
      if (got == 0) {
        held_ = true;
        mode_ = mode;
        return LockResult::kHeld;
      }
      if (got < 0) return LockResult::kFailed;
      if (std::chrono::steady_clock::now() >= until) return LockResult::kBusy;
      std::this_thread::sleep_for(std::chrono::milliseconds(LockPause(tries)));
    }
  }
  void Unlock() override {
    if (!held_) return;
    DropLock(handle_);
    held_ = false;
  }
  std::pair<uint64_t, int64_t> Stamp() override { return StampOf(handle_); }
  bool StillAt(const std::string& path) override { return SameFileAs(handle_, path); }

 private:
  // Moves until n bytes have moved, the file ends or the system fails.
  size_t Move(uint64_t pos, uint8_t* buf, size_t n, bool write) {
    size_t done = 0;
    while (done < n) {
      const long long moved = Transfer(handle_, pos + done, buf + done, n - done, write);
      if (moved <= 0) break;
      done += static_cast<size_t>(moved);
    }
    return done;
  }

  Handle handle_;
  uint64_t size_;
  bool writable_;
  bool held_ = false;
  LockMode mode_ = LockMode::kShared;
};

CardOpening Refusal(std::string why, bool missing = false) {
  CardOpening opening;
  opening.why = std::move(why);
  opening.missing = missing;
  return opening;
}

}  // namespace

#ifdef _WIN32

CardOpening OpenCardFile(const std::string& path, bool writable) {
  const std::wstring wide = WidePath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    errno = 0;
    const DWORD error = GetLastError();
    return Refusal(path + ": cannot be opened: " + LastErrorText(),
                   error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Refusal(path + ": is not a file");
  // The read-only attribute is honoured as the mode bits are elsewhere: an
  // administrator (or Wine run as root) may be let through such a file.
  std::string read_only_why;
  if (writable && (attributes & FILE_ATTRIBUTE_READONLY)) {
    read_only_why = "the file is read-only";
    writable = false;
  }
  HANDLE h = INVALID_HANDLE_VALUE;
  if (writable) {
    h = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error != ERROR_ACCESS_DENIED && error != ERROR_WRITE_PROTECT &&
          error != ERROR_SHARING_VIOLATION) {
        errno = 0;
        return Refusal(path + ": cannot be opened: " + LastErrorText());
      }
      errno = 0;
      read_only_why = LastErrorText();
      writable = false;
    }
  }
  if (h == INVALID_HANDLE_VALUE) {
    h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      errno = 0;
      return Refusal(path + ": cannot be opened: " + LastErrorText());
    }
  }
  LARGE_INTEGER size;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) {
    CloseHandle(h);
    return Refusal(path + ": is not a file");
  }
  CardOpening opening;
  opening.file = std::make_unique<DeviceAreaFile>(h, static_cast<uint64_t>(size.QuadPart), writable);
  opening.why = read_only_why;
  return opening;
}

#else

CardOpening OpenCardFile(const std::string& path, bool writable) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    const int error = errno;
    return Refusal(path + ": cannot be opened: " + std::strerror(error), error == ENOENT);
  }
  if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode)) return Refusal(path + ": is not a file");
  // A file whose permission bits let nobody write it is kept from writing
  // even when the system would let the caller (root) through.
  std::string read_only_why;
  if (writable && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    read_only_why = "the file is read-only";
    writable = false;
  }
  int fd = -1;
  if (writable) {
    do {
      fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      const int error = errno;
      if (error != EACCES && error != EROFS && error != EPERM && error != ETXTBSY) {
        return Refusal(path + ": cannot be opened: " + std::strerror(error), error == ENOENT);
      }
      read_only_why = std::strerror(error);
      writable = false;
    }
  }
  if (fd < 0) {
    do {
      fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      const int error = errno;
      return Refusal(path + ": cannot be opened: " + std::strerror(error), error == ENOENT);
    }
  }
  // Check the file that was opened, not the name, for what it is and how big.
  if (fstat(fd, &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode))) {
    close(fd);
    return Refusal(path + ": is not a file");
  }
  uint64_t size = static_cast<uint64_t>(st.st_size);
  if (S_ISBLK(st.st_mode)) {
    const off_t end = lseek(fd, 0, SEEK_END);
    size = end < 0 ? 0 : static_cast<uint64_t>(end);
  }
  CardOpening opening;
  opening.file = std::make_unique<DeviceAreaFile>(fd, size, writable);
  opening.why = read_only_why;
  return opening;
}

#endif

}  // namespace raf
