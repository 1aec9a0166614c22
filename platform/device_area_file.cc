#include "platform/device_area_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os_error.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace raf {
namespace {

void SetWhy(std::string* why, const std::string& text) {
  if (why != nullptr) *why = text;
}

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

class DeviceAreaFile final : public AreaFile {
 public:
  DeviceAreaFile(Handle handle, uint64_t size) : handle_(handle), size_(size) {}
  ~DeviceAreaFile() override { CloseSystemHandle(handle_); }
  DeviceAreaFile(const DeviceAreaFile&) = delete;
  DeviceAreaFile& operator=(const DeviceAreaFile&) = delete;

  bool ReadAt(uint64_t pos, uint8_t* buf, size_t n) override {
    const size_t done = Move(pos, buf, n, false);
    if (done < n) std::memset(buf + done, 0, n - done);
    return done == n;
  }
  bool WriteAt(uint64_t pos, const uint8_t* buf, size_t n) override {
    if (!Within(pos, n, size_)) return false;
    return Move(pos, const_cast<uint8_t*>(buf), n, true) == n;
  }
  // Every transfer goes straight to the system; there is no buffer here.
  bool Flush() override { return true; }
  bool Sync() override { return SyncHandle(handle_); }
  uint64_t Size() const override { return size_; }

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
};

}  // namespace

#ifdef _WIN32

std::unique_ptr<AreaFile> OpenDeviceAreaFile(const std::string& path, std::string* why) {
  // The attributes are checked before opening, as the mode bits are
  // elsewhere: an administrator (or Wine run as root) may be let through
  // a read-only file, which must still be refused.
  const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    SetWhy(why, path + ": is not a file");
    return nullptr;
  }
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetWhy(why, path + ": is read-only and cannot be opened for writing");
    return nullptr;
  }
  HANDLE h = CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    SetWhy(why, path + (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT
                            ? ": cannot be opened for writing (read-only or in use)"
                            : ": cannot be opened for reading and writing"));
    return nullptr;
  }
  LARGE_INTEGER size;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) {
    CloseHandle(h);
    SetWhy(why, path + ": is not a file");
    return nullptr;
  }
  return std::make_unique<DeviceAreaFile>(h, static_cast<uint64_t>(size.QuadPart));
}

#else

std::unique_ptr<AreaFile> OpenDeviceAreaFile(const std::string& path, std::string* why) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    SetWhy(why, path + ": cannot be opened: " + LastErrorText());
    return nullptr;
  }
  if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode)) {
    SetWhy(why, path + ": is not a file");
    return nullptr;
  }
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    SetWhy(why, path + ": is read-only and cannot be opened for writing");
    return nullptr;
  }
  int fd;
  do {
    fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int error = errno;
    SetWhy(why, path + (error == EACCES || error == EROFS || error == EPERM
                            ? ": cannot be opened for writing: "
                            : ": cannot be opened for reading and writing: ") +
                    std::strerror(error));
    return nullptr;
  }
  // Check the file that was opened, not the name, for what it is and how big.
  if (fstat(fd, &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode))) {
    close(fd);
    SetWhy(why, path + ": is not a file");
    return nullptr;
  }
  uint64_t size = static_cast<uint64_t>(st.st_size);
  if (S_ISBLK(st.st_mode)) {
    const off_t end = lseek(fd, 0, SEEK_END);
    size = end < 0 ? 0 : static_cast<uint64_t>(end);
  }
  return std::make_unique<DeviceAreaFile>(fd, size);
}

#endif

}  // namespace raf
