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
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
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

// Waits in the system for the lock, up to wait_ms, on a handle opened for
// overlapped transfers (the lock's own): the system queues the request
// behind the holders and grants it in turn. 0: held; 1: still held by
// another when the wait ended; -1: the system refused; 2: the system said
// the request waits but queued none (Wine does so: its status block is
// left as it was), so the caller tries again by itself.
int WaitLock(Handle h, LockMode mode, int wait_ms) {
  constexpr ULONG_PTR kUntouched = 0x7E57;
  OVERLAPPED at = {};
  at.OffsetHigh = kLockOffsetHigh;
  at.Internal = kUntouched;
  at.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (at.hEvent == nullptr) return -1;
  const DWORD flags = mode == LockMode::kExclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
  int result = -1;
  // The status block is looked at once: the system may grant a queued
  // request (and write its status) at any moment after the call returns.
  // Only a block still as it was set says nothing was queued; a request
  // already granted is waited for like one still pending, never tried
  // again, which this handle's own lock would refuse until it let go.
  if (LockFileEx(h, flags, 0, 1, 0, &at)) {
    result = 0;
  } else if (const bool pending = GetLastError() == ERROR_IO_PENDING;
             pending && *static_cast<volatile ULONG_PTR*>(&at.Internal) == kUntouched) {
    CancelIoEx(h, &at);  // nothing to cancel where nothing was queued
    result = 2;
  } else if (pending) {
    DWORD moved = 0;
    if (WaitForSingleObject(at.hEvent, static_cast<DWORD>(wait_ms)) != WAIT_OBJECT_0) {
      CancelIoEx(h, &at);
    }
    // The request ends either way: granted (perhaps just as it was
    // cancelled) or cancelled.
    if (GetOverlappedResult(h, &at, &moved, TRUE)) {
      result = 0;
    } else {
      const DWORD error = GetLastError();
      result = error == ERROR_OPERATION_ABORTED || error == ERROR_LOCK_VIOLATION ? 1 : -1;
    }
  }
  CloseHandle(at.hEvent);
  return result;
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

#ifdef __linux__
// The signal that ends a blocking wait for the lock: its handler does
// nothing, and it is installed without SA_RESTART, so flock returns EINTR.
int WakeSignal() { return SIGRTMIN + 3; }
void Wake(int) {}

// Waits in the kernel for the lock, up to wait_ms: the kernel wakes a
// waiter the moment the holder lets go, where a waiter that sleeps between
// tries can miss its turn again and again to others. A timer of this
// thread alone ends the wait, then every few milliseconds after, so a
// signal that came just before flock began cannot leave it blocked.
// 0: held; 1: still held by another when the wait ended; -1: the system
// refused (the lock, or the timer).
int WaitLock(Handle fd, LockMode mode, int wait_ms) {
  static const bool installed = [] {
    struct sigaction now = {};
    if (sigaction(WakeSignal(), nullptr, &now) != 0) return false;
    if (now.sa_handler != SIG_DFL && now.sa_handler != Wake) return false;  // not ours to take
    struct sigaction wake = {};
    wake.sa_handler = Wake;
    sigemptyset(&wake.sa_mask);
    wake.sa_flags = 0;  // no SA_RESTART
    return sigaction(WakeSignal(), &wake, nullptr) == 0;
  }();
  if (!installed) return -1;
  sigevent event = {};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = WakeSignal();
#ifdef sigev_notify_thread_id
  event.sigev_notify_thread_id = static_cast<pid_t>(syscall(SYS_gettid));
#else
  event._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
#endif
  timer_t timer;
  if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) return -1;
  itimerspec when = {};
  when.it_value.tv_sec = wait_ms / 1000;
  when.it_value.tv_nsec = static_cast<long>(wait_ms % 1000) * 1000000L + 1;
  when.it_interval.tv_nsec = 5 * 1000000L;
  sigset_t wake_set, old_mask;
  sigemptyset(&wake_set);
  sigaddset(&wake_set, WakeSignal());
  pthread_sigmask(SIG_UNBLOCK, &wake_set, &old_mask);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  int result = -1;
  if (timer_settime(timer, 0, &when, nullptr) == 0) {
    const int how = mode == LockMode::kExclusive ? LOCK_EX : LOCK_SH;
    for (;;) {
      if (flock(fd, how) == 0) {
        result = 0;
        break;
      }
      if (errno != EINTR) break;
      if (std::chrono::steady_clock::now() >= until) {
        result = 1;
        break;
      }
    }
  }
  timer_delete(timer);
  // A signal of the timer still on its way is taken here, not by a later
  // call of this thread.
  pthread_sigmask(SIG_BLOCK, &wake_set, nullptr);
  const timespec none = {0, 0};
  while (sigtimedwait(&wake_set, nullptr, &none) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  return result;
}
#endif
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
  ~DeviceAreaFile() override {
#ifdef _WIN32
    if (lock_handle_ != INVALID_HANDLE_VALUE) CloseHandle(lock_handle_);
#endif
    CloseSystemHandle(handle_);
  }
  DeviceAreaFile(const DeviceAreaFile&) = delete;
  DeviceAreaFile& operator=(const DeviceAreaFile&) = delete;

  bool ReadAt(uint64_t pos, uint8_t* buf, size_t n) override {
    const size_t done = Move(pos, buf, n, false);
    if (done < n) std::memset(buf + done, 0, n - done);
    return done == n;
  }
  bool WriteAt(uint64_t pos, const uint8_t* buf, size_t n) override {
    if (!writable_ || !Within(pos, n, size_)) return false;
    if (Move(pos, const_cast<uint8_t*>(buf), n, true) == n) return true;
    NoteFailure();
    return false;
  }
  // Every transfer goes straight to the system; there is no buffer here.
  bool Flush() override { return true; }
  bool Sync() override {
    if (!writable_) return false;
    if (SyncHandle(handle_)) return true;
    NoteFailure();
    return false;
  }
  std::string WriteFailure() const override { return failure_; }
  uint64_t Size() const override { return size_; }

  bool Writable() const override { return writable_; }
  LockResult Lock(LockMode mode, int wait_ms) override {
    if (held_ && mode_ == mode) return LockResult::kHeld;
    // A lock of the other mode is given up first: the system changes a
    // lock's mode, where it can, only by taking it anew.
    if (held_) Unlock();
    int got = TryLock(LockHandle(), mode);
    if (got == 1 && wait_ms > 0) got = Wait(mode, wait_ms);
    if (got < 0) return LockResult::kFailed;
    if (got == 1) return LockResult::kBusy;
    held_ = true;
    mode_ = mode;
    return LockResult::kHeld;
  }
  void Unlock() override {
    if (!held_) return;
    DropLock(LockHandle());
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

#ifdef _WIN32
  // The lock lies on a handle of its own, opened for overlapped transfers
  // so that a wait for it can end (the image's handle is not); the image's
  // handle itself where that cannot be opened.
  Handle LockHandle() {
    if (lock_handle_ == INVALID_HANDLE_VALUE && !lock_handle_tried_) {
      lock_handle_tried_ = true;
      std::wstring path(32768, L'\0');
      const DWORD n = GetFinalPathNameByHandleW(handle_, path.data(),
                                                static_cast<DWORD>(path.size()), 0);
      if (n > 0 && n < path.size()) {
        path.resize(n);
        lock_handle_ = CreateFileW(path.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
      }
    }
    return lock_handle_ != INVALID_HANDLE_VALUE ? lock_handle_ : handle_;
  }
  int Wait(LockMode mode, int wait_ms) {
    if (lock_handle_ != INVALID_HANDLE_VALUE) {
      const int got = WaitLock(lock_handle_, mode, wait_ms);
      if (got != 2) return got;
    }
    return PollLock(mode, wait_ms);
  }
  Handle lock_handle_ = INVALID_HANDLE_VALUE;
  bool lock_handle_tried_ = false;
#elif defined(__linux__)
  Handle LockHandle() { return handle_; }
  int Wait(LockMode mode, int wait_ms) { return WaitLock(handle_, mode, wait_ms); }
#else
  Handle LockHandle() { return handle_; }
  int Wait(LockMode mode, int wait_ms) { return PollLock(mode, wait_ms); }
#endif
#if defined(_WIN32) || !defined(__linux__)
  // Tries again after pauses, for as long as wait_ms.
  int PollLock(LockMode mode, int wait_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (int tries = 0;; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(tries < 10 ? 2 : 10));
      const int got = TryLock(LockHandle(), mode);
      if (got != 1 || std::chrono::steady_clock::now() >= until) return got;
    }
  }
#endif

  // The system's reason for the failure just met; a full disk in the
  // words the user looks for.
  void NoteFailure() {
#ifdef _WIN32
    const DWORD error = GetLastError();
    const bool full = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
    failure_ = full ? "no space is left on the device" : LastErrorText();
#else
    const int error = errno;
    const bool full = error == ENOSPC || error == EDQUOT;
    failure_ = full ? "no space is left on the device" : std::strerror(error);
#endif
  }

  Handle handle_;
  uint64_t size_;
  bool writable_;
  std::string failure_;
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
