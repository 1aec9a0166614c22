// The rule for the characters of point names and feature codes, as the
// instrument's keyboard gives them: digits, capitals and the 11 signs
// .-#$%!&@+*/; a small letter is taken as its capital. Every other
// character (the blank, control characters, anything above 127) cannot be
// typed into a name. The command line's arguments and rafdesk's typed keys
// both go by it.
#pragma once

#include <optional>

namespace raf {

// The character a typed c becomes in a name, or nullopt when it cannot be
// typed there.
std::optional<char> NameCharacter(char32_t c);

}  // namespace raf
