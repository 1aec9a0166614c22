#include "platform/create_image.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/os_error.h"
#include "platform/path_text.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace raf {
namespace {

#ifdef _WIN32
int CreateExclusive(const std::string& path) {
  return _wopen(WidePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                _S_IREAD | _S_IWRITE);
}
bool WriteChunk(int fd, const char* p, size_t n) {
  return _write(fd, p, static_cast<unsigned>(n)) == static_cast<int>(n);
}
bool SyncAndClose(int fd) {
  const bool synced = _commit(fd) == 0;
  return (_close(fd) == 0) && synced;
}
#else
int CreateExclusive(const std::string& path) {
  int fd;
  do {
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}
bool WriteChunk(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t put = write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return false;
    }
    p += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}
bool SyncAndClose(int fd) {
  const bool synced = fsync(fd) == 0;
  return (close(fd) == 0) && synced;
}
#endif

}  // namespace

void RemoveCreatedFile(const std::string& path) {
#ifdef _WIN32
  _wunlink(WidePath(path).c_str());
#else
  unlink(path.c_str());
#endif
}

CreateResult CreateZeroFile(const std::string& path, uint64_t size) {
  const int fd = CreateExclusive(path);
  if (fd < 0) {
    if (errno == EEXIST) return {CreateStatus::kExists, path + ": exists already"};
    return {CreateStatus::kFailed, path + ": cannot be created: " + LastErrorText()};
  }
  const std::vector<char> zeros(65536, 0);
  uint64_t left = size;
  while (left > 0) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(left, zeros.size()));
    if (!WriteChunk(fd, zeros.data(), n)) {
      const std::string why = LastErrorText();
      SyncAndClose(fd);
      RemoveCreatedFile(path);
      return {CreateStatus::kFailed, path + ": cannot be written: " + why};
    }
    left -= n;
  }
  if (!SyncAndClose(fd)) {
    const std::string why = LastErrorText();
    RemoveCreatedFile(path);
    return {CreateStatus::kFailed, path + ": cannot be written: " + why};
  }
  return {CreateStatus::kCreated, std::string()};
}

}  // namespace raf
