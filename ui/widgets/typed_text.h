// Text between the edits and the image: names and codes are stored as the
// bytes of code page 936 and shown decoded. What an edit holds becomes at
// most `max_bytes` bytes, with every byte of value 32 or less removed from
// both ends; a two-byte character that would not fit whole is left out, so
// no half character is ever stored.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace rafui {

std::string TypedBytes(const QString& text, size_t max_bytes);

// The bytes decoded for display; a byte that is no code page 936 shows as
// U+FFFD.
QString Shown(std::string_view cp936_bytes);

}  // namespace rafui
