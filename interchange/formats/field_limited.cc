#include "interchange/formats/field_limited.h"

#include <string>

#include "interchange/coordinate_file.h"
#include "interchange/decimal_prefix.h"

namespace raf {
namespace {

bool IsCoordinate(PointField field) {
  return field == PointField::kNorth || field == PointField::kEast || field == PointField::kHeight;
}

// A field followed by a comma: the bounds themselves pass.
bool OutsideWithComma(double v) { return v > 10000000.0 || v < -1000000.0; }
// The last field of the line: the bounds themselves fail.
bool OutsideAtEnd(double v) { return v >= 10000000.0 || v <= -1000000.0; }

std::string_view FieldOf(const PointLineFields& f, PointField field) {
  switch (field) {
    case PointField::kName:
      return f.name;
    case PointField::kCode:
      return f.code;
    case PointField::kNorth:
      return f.n;
    case PointField::kEast:
      return f.e;
    case PointField::kHeight:
      return f.z;
  }
  return {};
}

}  // namespace

void AppendFieldLimitedLine(std::string& out, std::string_view line, const FieldLayout& layout) {
  const PointLineFields f = PointLineViews(line);
  out += FieldOf(f, layout.fields[0]);
  for (size_t i = 1; i < layout.fields.size(); ++i) {
    out += ',';
    out += FieldOf(f, layout.fields[i]);
  }
}

std::optional<PointLine> ReadFieldLimitedLine(std::string_view line, const FieldLayout& layout) {
  const std::optional<PointValues> values = ReadFieldLimitedValues(line, layout);
  if (!values) return std::nullopt;
  return MakePointLine((*values)[0], (*values)[1], (*values)[2], (*values)[3], (*values)[4]);
}

std::optional<PointValues> ReadFieldLimitedValues(std::string_view line, const FieldLayout& layout,
                                                  FieldTexts* texts) {
  std::string_view rest = line;
  if (layout.skip_first) {
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(comma + 1);
  }

  std::array<std::optional<std::string>, 5> taken;
  if (texts != nullptr) texts->cut = texts->zeroed = texts->unfilled = 0;
  size_t k = 0;
  for (size_t comma; k < 5 && (comma = rest.find(',')) != std::string_view::npos; ++k) {
    std::string field;
    std::string* whole = texts != nullptr ? &texts->text[k] : nullptr;
    if (whole != nullptr) whole->clear();
    bool cut = false;
    for (char c : rest.substr(0, comma)) {
      if (c == ' ') continue;
      if (field.size() < layout.widths[k]) {
        field += c;
      } else {
        cut = true;
      }
      if (whole != nullptr) *whole += c;
    }
    const bool zeroed = IsCoordinate(layout.fields[k]) && OutsideWithComma(DecimalPrefix(field));
    if (zeroed) field = "0";
    if (whole != nullptr) {
      *whole = TrimText(*whole);
      texts->cut |= (cut ? 1u : 0u) << k;
      texts->zeroed |= (zeroed ? 1u : 0u) << k;
    }
    taken[k] = std::move(field);
    rest.remove_prefix(comma + 1);
  }
  if (texts != nullptr) {
    texts->count = k;
    if (k < 5) texts->text[texts->count++] = TrimText(rest);
  }
  if (k < 5 && rest.size() <= layout.widths[k]) {
    std::string field(rest);
    if (IsCoordinate(layout.fields[k]) && OutsideAtEnd(DecimalPrefix(field))) {
      field = "0";
      if (texts != nullptr) texts->zeroed |= 1u << k;
    }
    taken[k] = std::move(field);
  } else if (k < 5 && texts != nullptr) {
    texts->unfilled |= 1u << k;
  }

  PointValues values;  // name, code, N, E, Z
  for (size_t i = 0; i < 5; ++i) {
    const PointField meaning = layout.fields[i];
    std::string value = taken[i] ? TrimText(*taken[i]) : (IsCoordinate(meaning) ? "0" : "");
    values[static_cast<size_t>(meaning)] = std::move(value);
  }
  return values;
}

PointLine ReadPtsLine(std::string_view line) {
  return ReadFieldLimitedLine(line, kPtsLayout).value_or(PointLine());
}

std::optional<PointLine> ReadSv300Line(std::string_view line) {
  return ReadFieldLimitedLine(line, kSv300Layout);
}

PointLine ReadCassLine(std::string_view line) {
  return ReadFieldLimitedLine(line, kCassLayout).value_or(PointLine());
}

bool ReadFieldLimitedRow(std::string_view line, const FieldLayout& layout, PointRow& row,
                         FieldTexts* texts) {
  std::optional<PointValues> values = ReadFieldLimitedValues(line, layout, texts);
  if (values) row = RowOfValues(*values);
  return values.has_value();
}

}  // namespace raf
