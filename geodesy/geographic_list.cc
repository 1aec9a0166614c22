#include "geodesy/geographic_list.h"

#include <algorithm>
#include <optional>

#include "geodesy/angles.h"
#include "geodesy/point_conversion.h"
#include "interchange/row_check.h"
#include "records/point_line.h"
#include "store/cp936.h"

namespace raf::geo {
namespace {

enum Column { kName, kLat, kLon, kHeight, kCode, kNone };

// The line's fields, trimmed, as views into it, in fields (cleared first,
// so that one vector serves every line). Blanks as the delimiter run
// together: a run of them is one break.
void Fields(std::string_view line, std::vector<std::string_view>& fields) {
  char delimiter = ' ';
  if (line.find(',') != std::string_view::npos) {
    delimiter = ',';
  } else if (line.find('\t') != std::string_view::npos) {
    delimiter = '\t';
  }
  fields.clear();
  while (true) {
    const size_t end = line.find(delimiter);
    const std::string_view field = line.substr(0, end);
    if (delimiter != ' ' || field.find_first_not_of(" \t") != std::string_view::npos) {
      fields.push_back(TrimView(field));
    }
    if (end == std::string_view::npos) return;
    line.remove_prefix(end + 1);
  }
}

std::string Lower(std::string_view text) {
  std::string lower;
  for (char c : text) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return lower;
}

Column HeadWord(std::string_view field, bool& dd_mmss) {
  std::string word = Lower(field);
  if (word.find("dd.mmss") != std::string::npos || word.find("ddmmss") != std::string::npos) {
    dd_mmss = true;
  }
  const size_t paren = word.find('(');
  if (paren != std::string::npos) word = TrimText(word.substr(0, paren));
  // The Chinese words in code page 936, as the text arrives: 点名, 点号,
  // 名称; 纬度; 经度; 高程, 大地高, 高度; 编码, 代码.
  for (const char* w :
       {"name", "point", "pt", "id", "\xB5\xE3\xC3\xFB", "\xB5\xE3\xBA\xC5", "\xC3\xFB\xB3\xC6"})
    if (word == w) return kName;
  for (const char* w : {"lat", "latitude", "b", "\xCE\xB3\xB6\xC8"})
    if (word == w) return kLat;
  for (const char* w : {"lon", "long", "longitude", "lng", "l", "\xBE\xAD\xB6\xC8"})
    if (word == w) return kLon;
  for (const char* w : {"h", "height", "z", "elevation", "elev", "\xB8\xDF\xB3\xCC",
                        "\xB4\xF3\xB5\xD8\xB8\xDF", "\xB8\xDF\xB6\xC8"})
    if (word == w) return kHeight;
  for (const char* w : {"code", "\xB1\xE0\xC2\xEB", "\xB4\xFA\xC2\xEB"})
    if (word == w) return kCode;
  return kNone;
}

// The columns a head line names, when it names latitude and longitude.
std::optional<std::vector<Column>> HeadColumns(const std::vector<std::string_view>& fields,
                                               bool& dd_mmss) {
  std::vector<Column> named;
  bool lat = false, lon = false;
  for (std::string_view f : fields) {
    named.push_back(HeadWord(f, dd_mmss));
    lat = lat || named.back() == kLat;
    lon = lon || named.back() == kLon;
  }
  if (lat && lon) return named;
  return std::nullopt;
}

// One line's point: its fields by the columns, its latitude and longitude
// projected. error says why a line gives none.
std::optional<ImportRow> ProjectedRow(const std::vector<std::string_view>& fields,
                                      const std::vector<Column>& columns, bool dd_mmss,
                                      const Projection& projection, std::string& error,
                                      ProjectedPoint& failed) {
  std::string_view name, height = "0", code, lat_text, lon_text;
  const AngleForm form = dd_mmss ? AngleForm::kDdMmSs : AngleForm::kDegrees;
  for (size_t i = 0; i < fields.size() && i < columns.size(); ++i) {
    switch (columns[i]) {
      case kName:
        name = fields[i];
        break;
      case kLat:
        lat_text = fields[i];
        break;
      case kLon:
        lon_text = fields[i];
        break;
      case kHeight:
        if (!fields[i].empty()) height = fields[i];
        break;
      case kCode:
        code = fields[i];
        break;
      case kNone:
        break;
    }
  }
  ProjectedPoint projected = ProjectLatLon(projection, lat_text, lon_text, form);
  if (projected.fault != ProjectFault::kNone) failed = projected;
  // The texts as read are code page 936: a message of a line that fails
  // shows them decoded.
  switch (projected.fault) {
    case ProjectFault::kNone:
      break;
    case ProjectFault::kNoAngle:
      error = projected.field == 0
                  ? "lat " + (lat_text.empty() ? std::string("missing") : ShowCp936(lat_text)) +
                        " is no angle"
                  : "lon " + (lon_text.empty() ? std::string("missing") : ShowCp936(lon_text)) +
                        " is no angle";
      return std::nullopt;
    case ProjectFault::kOutsideDegrees:
      error = "lat " + ShowCp936(lat_text) + ", lon " + ShowCp936(lon_text) +
              " lie outside the earth's degrees";
      return std::nullopt;
    case ProjectFault::kNotProjected:
      error = "lat " + ShowCp936(lat_text) + ", lon " + ShowCp936(lon_text) +
              " do not project: " + projected.why;
      return std::nullopt;
  }
  ImportRow row;
  row.point = PointRow{std::string(name), std::move(projected.n), std::move(projected.e),
                       std::string(height), std::string(code)};
  row.check = CheckRow(row.point);
  return row;
}

}  // namespace

GeographicList ReadGeographicList(std::string_view text, const Projection& projection,
                                  bool skip_bad) {
  GeographicList list;
  const bool lat_first = projection.from().north_first;
  std::vector<Column> columns = {kName, lat_first ? kLat : kLon, lat_first ? kLon : kLat, kHeight,
                                 kCode};
  int number = 0;
  bool head_seen = false;
  size_t start = 0;
  std::vector<std::string_view> fields;
  // Room for a row a line, up to the most rows read: no row is moved as
  // they come.
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  list.rows.reserve(std::min(lines, static_cast<size_t>(kMaxRows)));
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (TrimView(line).empty()) continue;
    Fields(line, fields);
    if (!head_seen && list.rows.empty() && fields.size() >= 3 && !ParseAngle(fields[1])) {
      head_seen = true;
      if (std::optional<std::vector<Column>> named = HeadColumns(fields, list.dd_mmss)) {
        columns = std::move(*named);
        continue;
      }
    }
    std::string error;
    ProjectedPoint failed;
    std::optional<ImportRow> row =
        ProjectedRow(fields, columns, list.dd_mmss, projection, error, failed);
    if (!row) {
      if (skip_bad) {
        list.skipped.push_back(number);
        continue;
      }
      list.rows.clear();
      list.error = "line " + std::to_string(number) + ": " + error;
      list.error_line = number;
      list.error_point = std::move(failed);
      return list;
    }
    row->line = number;
    list.rows.push_back(std::move(*row));
    if (static_cast<int>(list.rows.size()) == kMaxRows) break;
  }
  return list;
}

}  // namespace raf::geo
