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

}  // namespace raf
