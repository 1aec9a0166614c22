// Small helpers the platform files share: the system's text for the last
// error, and on Windows the UTF-16 form of a UTF-8 path.
#pragma once

#include <string>

namespace raf {

// strerror of errno (GetLastError's text on Windows where errno is not set).
std::string LastErrorText();
// The folder part of a path ("." when it has none) and its last component.
std::string FolderOf(const std::string& path);
std::string BaseNameOf(const std::string& path);

#ifdef _WIN32
std::wstring WidePath(const std::string& utf8_path);
#endif

}  // namespace raf
