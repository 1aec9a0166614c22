// SplitCommaText: a line of comma-separated text cut into fields, as the CSV
// reader takes it.
//
//   - Bytes 1..32 are skipped before a field and around each comma.
//   - A field that starts with '"' runs to the next '"' not followed by
//     another '"'; inside it '""' stands for one '"'. A missing closing
//     quote runs the field to the end. Text right after a closing quote
//     begins a new field.
//   - Any other field runs up to the first comma or byte 0..32, so outside
//     quotes a blank ends a field: A B,1 gives A, B and 1.
//   - Two commas in a row give an empty field; a comma at the end adds none.
//   - Bytes of 128 and above belong to fields like letters.
//   - The text ends at its end or at a NUL byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace raf {

// The most fields a splitting of one line gives: a point's line holds a few,
// every reader ignores those past its columns, and a line of nothing but
// delimiters (16 MiB of commas) must not become millions of fields.
inline constexpr size_t kMaxLineFields = 64;

std::vector<std::string> SplitCommaText(std::string_view text);

// The same fields one at a time, as views: into the text, or, for a quoted
// field that holds "", into the reader's own copy (reserved once to the
// text's size, so it never moves). Every view stays valid while the reader
// and the text live.
class CommaFields {
 public:
  explicit CommaFields(std::string_view text);
  // The next field; false after the last.
  bool Next(std::string_view& field);

 private:
  void Skip();  // past bytes 1..32

  std::string_view text_;
  size_t i_ = 0;
  std::string unquoted_;
};

}  // namespace raf
