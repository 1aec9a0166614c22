// PointLine: one point as 54 single-byte characters of fixed width, the form
// every coordinate path passes around and, unchanged, the line of the BDT
// format. Fields, left-aligned and blank-filled:
//
//   name 1..9, code 10..18, N 19..30, E 31..42, Z 43..54   (columns, 1-based)
//
// The last column of each field is never read back, so a value of at most 8
// (name, code) or 11 (coordinates) characters always keeps a separating blank.
// Bytes of code page 936 pass through as they are; widths count bytes.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace raf {

using PointLine = std::string;

inline constexpr int kPointLineLength = 54;

// Start (from 0) and width of a field; the last column of a field is never
// read back.
struct PointColumn {
  size_t start;
  size_t width;
};
// The fields' columns, in the order name, code, N, E, Z: the one statement
// of them that making, reading and writing point lines use.
inline constexpr std::array<PointColumn, 5> kPointColumns = {
    {{0, 9}, {9, 9}, {18, 12}, {30, 12}, {42, 12}}};

// nullopt when a value is longer than its field (9, 9, 12, 12, 12). Values
// are used untrimmed.
std::optional<PointLine> MakePointLine(std::string_view name, std::string_view code,
                                       std::string_view n, std::string_view e,
                                       std::string_view z);

// A point's five values as texts, in the order name, code, N, E, Z.
using PointValues = std::array<std::string, 5>;

// What MakePointLine and then the readers below give, without the line:
// name, code, N, E, Z as their fields read them back (each value cut to the
// columns its field reads, then trimmed); nullopt where MakePointLine is.
std::optional<PointValues> PointLineValues(std::string_view name,
                                                          std::string_view code,
                                                          std::string_view n,
                                                          std::string_view e,
                                                          std::string_view z);

// The same values put into the five texts given, in the order of the
// values; false (the texts left as they were) where PointLineValues gives
// nullopt.
bool PutPointLineValues(std::string_view name, std::string_view code, std::string_view n,
                        std::string_view e, std::string_view z, std::string& name_out,
                        std::string& code_out, std::string& n_out, std::string& e_out,
                        std::string& z_out);

// The field read back from its columns (name 1..8, code 10..17, N 19..29,
// E 31..41, Z 43..53), trimmed. Any text is accepted; missing columns read
// as empty.
std::string PointLineName(std::string_view line);
std::string PointLineCode(std::string_view line);
std::string PointLineN(std::string_view line);
std::string PointLineE(std::string_view line);
std::string PointLineZ(std::string_view line);

// The same five fields as views into the line, for writers that append
// them without copies.
struct PointLineFields {
  std::string_view name, code, n, e, z;
};
PointLineFields PointLineViews(std::string_view line);

// The text without the bytes 0..32 at its ends; inner bytes and bytes of 128
// and above stay.
std::string TrimText(std::string_view text);
// The same part of the text, as a view into it. Inline: every reader trims
// each field it takes, several times a line.
inline std::string_view TrimView(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return std::string_view(text.data() + begin, end - begin);
}

}  // namespace raf
