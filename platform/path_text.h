// Paths as the program holds them (UTF-8 text) and as the system takes them.
// Every path in this program is UTF-8, on every system: on POSIX those are
// the file name's bytes as they are; on Windows the system's UTF-16 names
// are reached through the conversions here, so a folder named in Chinese
// works with no code page in between.
#pragma once

#include <filesystem>
#include <string>

namespace raf {

// The path a UTF-8 text names, and back; on POSIX the bytes pass
// unchanged both ways.
std::filesystem::path PathOf(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

// The folder part of a path ("." when it has none) and its last component;
// on Windows "\" and a drive's ":" end a folder as "/" does.
std::string FolderOf(const std::string& path);
std::string BaseNameOf(const std::string& path);

#ifdef _WIN32
// The UTF-16 form of a UTF-8 path, for the system's wide calls.
std::wstring WidePath(const std::string& utf8_path);
#endif

}  // namespace raf
