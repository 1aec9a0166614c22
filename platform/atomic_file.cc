#include "platform/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>

#include "platform/os_error.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace raf {
namespace {

ReplaceResult Failed(const std::string& path, const std::string& what) {
  return {false, path + ": " + what};
}

// A name no other writer picks: process id, a counter and a random number.
std::string TemporaryName(const std::string& path, int attempt) {
  static std::atomic<uint32_t> counter{0};
  static thread_local std::mt19937 random{std::random_device{}()};
#ifdef _WIN32
  const unsigned long pid = GetCurrentProcessId();
#else
  const unsigned long pid = static_cast<unsigned long>(getpid());
#endif
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%lu.%u.%08x.%d.tmp", pid,
                static_cast<unsigned>(counter++), static_cast<unsigned>(random()), attempt);
  std::string folder = FolderOf(path);
  std::string name = "." + BaseNameOf(path) + suffix;
  if (folder == "." && path.find('/') == std::string::npos) return name;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + name;
}

#ifdef _WIN32

int OpenExclusive(const std::string& name) {
  return _wopen(WidePath(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                _S_IREAD | _S_IWRITE);
}
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t chunk = std::min<size_t>(bytes.size() - done, 1u << 30);
    const int n = _write(fd, bytes.data() + done, static_cast<unsigned>(chunk));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}
bool SyncFile(int fd) { return _commit(fd) == 0; }
bool CloseFile(int fd) { return _close(fd) == 0; }
void RemoveFile(const std::string& name) { _wunlink(WidePath(name).c_str()); }
bool IsFolder(const std::string& path) {
  const DWORD a = GetFileAttributesW(WidePath(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}
void KeepMode(int, const std::string&) {}
bool RenameOver(const std::string& from, const std::string& to) {
  errno = 0;  // the reason is GetLastError's (LastErrorText)
  return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
std::string SyncFolder(const std::string&) { return std::string(); }

#else

int OpenExclusive(const std::string& name) {
  int fd;
  do {
    fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
bool SyncFile(int fd) { return fsync(fd) == 0; }
bool CloseFile(int fd) { return close(fd) == 0; }
void RemoveFile(const std::string& name) { unlink(name.c_str()); }
bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
// An existing target's permission bits carry over to its replacement.
void KeepMode(int fd, const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) fchmod(fd, st.st_mode & 07777);
}
bool RenameOver(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}
// Makes the rename itself durable. File systems that cannot sync a folder
// say so with EINVAL; that is not a failure of the save.
std::string SyncFolder(const std::string& path) {
  const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::string();
  std::string why;
  if (fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) why = LastErrorText();
  close(fd);
  return why;
}

#endif

}  // namespace

ReplaceResult ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                                    ReplaceStep fail_at) {
  if (path.empty()) return Failed(path, "no file name given");
  if (IsFolder(path)) return Failed(path, "is a folder, not a file");

  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TemporaryName(path, attempt);
    fd = fail_at == ReplaceStep::kCreate ? (errno = EACCES, -1) : OpenExclusive(temp);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    return Failed(path, "cannot create a temporary file in its folder: " + LastErrorText());
  }
  KeepMode(fd, path);

  auto abandon = [&](const std::string& what) {
    const std::string why = LastErrorText();
    CloseFile(fd);
    RemoveFile(temp);
    return Failed(path, what + ": " + why);
  };
  if (fail_at == ReplaceStep::kWrite) {
    WriteAll(fd, bytes.substr(0, bytes.size() / 2));
    errno = EIO;
    return abandon("cannot write the new content");
  }
  if (!WriteAll(fd, bytes)) return abandon("cannot write the new content");
  if (fail_at == ReplaceStep::kSync) {
    errno = EIO;
    return abandon("cannot sync the new content");
  }
  if (!SyncFile(fd)) return abandon("cannot sync the new content");
  if (!CloseFile(fd)) {
    const std::string why = LastErrorText();
    RemoveFile(temp);
    return Failed(path, "cannot close the new content: " + why);
  }
  if (fail_at == ReplaceStep::kRename || !RenameOver(temp, path)) {
    const std::string why = fail_at == ReplaceStep::kRename ? "injected failure" : LastErrorText();
    RemoveFile(temp);
    return Failed(path, "cannot put the new file in place: " + why);
  }
  const std::string folder_error = SyncFolder(path);
  if (!folder_error.empty()) {
    return Failed(path, "written, but syncing its folder failed: " + folder_error);
  }
  return {true, std::string()};
}

}  // namespace raf
