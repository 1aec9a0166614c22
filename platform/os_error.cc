#include "platform/os_error.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace raf {

std::string LastErrorText() {
  const int error = errno;
  return std::strerror(error);
}

std::string FolderOf(const std::string& path) {
#ifdef _WIN32
  const size_t slash = path.find_last_of("/\\:");
#else
  const size_t slash = path.find_last_of('/');
#endif
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
#ifdef _WIN32
  const size_t slash = path.find_last_of("/\\:");
#else
  const size_t slash = path.find_last_of('/');
#endif
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

#ifdef _WIN32
std::wstring WidePath(const std::string& utf8_path) {
  if (utf8_path.empty()) return std::wstring();
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8_path.data(),
                                    static_cast<int>(utf8_path.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) {
    MultiByteToWideChar(CP_UTF8, 0, utf8_path.data(), static_cast<int>(utf8_path.size()),
                        wide.data(), n);
  }
  return wide;
}
#endif

}  // namespace raf
