#include "platform/path_text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace raf {

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

namespace {

// Where the last folder of a path ends.
size_t LastSeparator(const std::string& path) {
#ifdef _WIN32
  return path.find_last_of("/\\:");
#else
  return path.find_last_of('/');
#endif
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const size_t slash = LastSeparator(path);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = LastSeparator(path);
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
