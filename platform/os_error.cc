#include "platform/os_error.h"

#include <cerrno>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace raf {

std::string LastErrorText() {
  const int error = errno;
#ifdef _WIN32
  // The Windows API sets GetLastError, not errno: callers clear errno
  // before such a call, so that a 0 here means "ask the system".
  if (error == 0) {
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string utf8;
    if (n > 0) {
      const int m = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), nullptr, 0,
                                        nullptr, nullptr);
      utf8.resize(static_cast<size_t>(m > 0 ? m : 0));
      if (m > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), utf8.data(), m, nullptr,
                            nullptr);
      }
    }
    if (text != nullptr) LocalFree(text);
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == ' ')) {
      utf8.pop_back();
    }
    return utf8.empty() ? "system error " + std::to_string(code) : utf8;
  }
#endif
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
