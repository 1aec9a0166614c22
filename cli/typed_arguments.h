// Names, codes, numbers and coordinates as the command line gives them,
// checked by the rules of the dialogs' edits. Where a dialog would swallow
// a key, the command refuses the whole argument (exit 2) instead of storing
// something other than what was typed.
//
// Names and codes: "a".."z" become capitals; digits, capitals and the 11
// signs .-#$%!&@+*/ pass; anything else (the blank, control characters,
// bytes of 128 and above) is refused, as is an empty text or one of more
// than 8 characters.
// Numbers of records and codes: digits only, counted from 1.
// Coordinates: what the coordinate edits accept and ParseFixed reads as it
// stands: an optional '-', digits, at most one '.', at least one digit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rafcli {

struct TypedName {
  std::string text;   // the name as stored, when error is empty
  std::string error;  // why it was refused, UTF-8
};

// what: "name" or "feature code", for the error text.
TypedName TypeName(std::string_view given, std::string_view what);

// nullopt when the text is not a number; 0 for 0 and for numbers too large
// to name anything.
std::optional<uint32_t> ParseOrdinal(std::string_view text);

bool IsCoordinateText(std::string_view text);

}  // namespace rafcli
