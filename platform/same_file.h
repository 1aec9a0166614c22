// Whether two paths name one file, answered as the file system resolves
// them: another letter case on a file system that ignores it (Windows, a
// FAT card under Linux), a link, a relative path, "." and ".." all reach the
// same file. The answer comes from the file's identity (device and inode;
// on Windows volume serial number and file index), so no rule of letter case
// or normalisation is guessed here. A path that names no existing file is no
// other file: false. Paths are UTF-8.
#pragma once

#include <string>

namespace raf {

bool SameFile(const std::string& a, const std::string& b);

}  // namespace raf
