// The three formats of comma-separated fields with a largest width each:
// Topcon PTS, SV300 and CASS5.X. A line holds up to five fields; a
// FieldLayout gives their meaning, in line order, and the width the reader
// takes of each. The writer joins the trimmed values in the same order, so
// writer and reader of a format cannot disagree.
//
//   format      index  line                    widths read
//   Topcon PTS  2      name,E,N,Z,code         8, 11, 11, 11, 8
//   SV300       4      seq,name,code,N,E,Z     8, 8, 11, 11, 11 (after seq)
//   CASS5.X     5      name,code,E,N,Z         8, 8, 11, 11, 11
//
// A PTS point without a code leaves its line ending in a comma. SV300's seq
// is the point's place in the file, from 1: the file writer puts it and its
// comma in front of the line AppendFieldLimitedLine gives, and the reader
// skips the first field whatever it holds. The writer gives no line end.
//
// ReadFieldLimitedLine:
//   1. Skipping the first field needs a comma; a line without one fails
//      (so an SV300 file with an empty line cannot be read).
//   2. A field with a comma after it: every blank (0x20) is dropped, other
//      bytes (a tab too) are kept up to the field's width, the rest up to
//      the comma is dropped. A coordinate whose DecimalPrefix is above
//      10000000 or below -1000000 becomes "0"; the bounds pass.
//   3. The last field (no comma after it) is taken whole, blanks and all,
//      if it fits its width, else left unfilled. A coordinate of 10000000
//      or more, or -1000000 or less, becomes "0": here the bounds fail.
//   4. Fields past the fifth are ignored. An unfilled name or code is
//      empty, an unfilled coordinate "0". Every field is trimmed.
// A field of the line that is present but empty stays empty. Widths are at
// most 8 for name and code and 11 for coordinates, so every read fits a
// PointLine. Dropping the blanks means a name with a blank inside does not
// survive a field with a comma after it, and a comma inside a written value
// makes the line read back differently.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "records/point_line.h"

namespace raf {

struct PointRow;

enum class PointField { kName, kCode, kNorth, kEast, kHeight };

struct FieldLayout {
  bool skip_first = false;
  std::array<PointField, 5> fields;
  std::array<size_t, 5> widths;
};

inline constexpr FieldLayout kPtsLayout = {
    false,
    {PointField::kName, PointField::kEast, PointField::kNorth, PointField::kHeight, PointField::kCode},
    {8, 11, 11, 11, 8}};
inline constexpr FieldLayout kSv300Layout = {
    true,
    {PointField::kName, PointField::kCode, PointField::kNorth, PointField::kEast, PointField::kHeight},
    {8, 8, 11, 11, 11}};
inline constexpr FieldLayout kCassLayout = {
    false,
    {PointField::kName, PointField::kCode, PointField::kEast, PointField::kNorth, PointField::kHeight},
    {8, 8, 11, 11, 11}};

// The values of line in the layout's order, joined with commas, appended
// to out: the writer of the three formats' point lines.
void AppendFieldLimitedLine(std::string& out, std::string_view line, const FieldLayout& layout);
// nullopt only for a line without a comma when the first field is skipped.
std::optional<PointLine> ReadFieldLimitedLine(std::string_view line, const FieldLayout& layout);
// The texts of a line's fields as the reader takes them before their
// widths cut them (blanks dropped from a field a comma follows; each
// trimmed), in line order, for the fields the line has (at most five):
// what an import names as cut or refuses without reading the line again.
struct FieldTexts {
  std::array<std::string, 5> text;
  size_t count = 0;
  // What the reader did to each position (bit k: position k): cut to its
  // width (a field a comma follows), made "0" for lying past the bounds,
  // or left unfilled (the last field, longer than its width).
  unsigned cut = 0, zeroed = 0, unfilled = 0;
};
// The values that line holds, without the line: name, code, N, E, Z, each
// trimmed and within its width, so that the point line would read them
// back unchanged. nullopt where ReadFieldLimitedLine gives it. texts, when
// given, receives the line's FieldTexts.
std::optional<PointValues> ReadFieldLimitedValues(std::string_view line, const FieldLayout& layout,
                                                  FieldTexts* texts = nullptr);

// The values ReadFieldLimitedValues gives, as a grid row; false where it
// gives nullopt.
bool ReadFieldLimitedRow(std::string_view line, const FieldLayout& layout, PointRow& row,
                         FieldTexts* texts);

PointLine ReadPtsLine(std::string_view line);                   // never fails
std::optional<PointLine> ReadSv300Line(std::string_view line);  // nullopt: no comma
PointLine ReadCassLine(std::string_view line);                  // never fails

}  // namespace raf
