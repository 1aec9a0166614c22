// The key rules for typed text. Both act on typed characters only; pasted
// text passes unfiltered.
//
// NameCharacters (names and feature codes): control characters, digits and
// capitals pass; a..z pass as capitals; the 11 signs .-#$%!&@+*/ pass;
// everything else, the blank and every character above 127 included, is
// swallowed.
// CoordinateCharacters: control characters, digits, '.' and '-' pass.
#pragma once

#include <QChar>
#include <optional>

namespace rafui {

// The character to insert, or nullopt when the key is swallowed. Control
// characters (0..31 and 127) come back unchanged.
std::optional<QChar> NameCharacters(QChar typed);
std::optional<QChar> CoordinateCharacters(QChar typed);

}  // namespace rafui
