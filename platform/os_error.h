// The system's text for the last error, as the platform files put it in
// their messages.
#pragma once

#include <string>

namespace raf {

// strerror of errno (GetLastError's text on Windows where errno is not set).
std::string LastErrorText();

}  // namespace raf
