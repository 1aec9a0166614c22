#include "geodesy/point_conversion.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "interchange/text_encoding.h"
#include "store/cp936.h"

namespace raf::geo {

std::string_view TrimmedText(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

bool ReadNumber(std::string_view text, double& value) {
  text = TrimmedText(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

namespace {

// value to so many decimals, rounded from its exact binary value, a tie to
// the even digit: printf's "%.*f" in the C locale, without its format
// parsing and locale look-up. Infinities and NaN go through printf itself,
// whose spelling of them the texts have always had.
std::string Decimals(double value, int decimals) {
  // The largest double has 309 digits before the point.
  char buffer[400];
  if (std::isfinite(value) && decimals >= 0 && decimals <= 40) {
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (written.ec == std::errc()) return std::string(buffer, written.ptr);
  }
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

}  // namespace

std::string FixedText(double value, int decimals) {
  std::string text = Decimals(value, decimals);
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

namespace {

// value to the thousandth as Decimals gives it, worked out in integers
// from its exact binary value m * 2^-shift: m * 1000 fits 64 bits, and the
// bits shifted out decide the rounding, a tie to the even thousandth.
// false for a value of 2^33 or more (and infinities, NaN), left to Decimals.
bool WholeThousandths(double value, char (&text)[32], size_t& length) {
  const double magnitude = std::fabs(value);
  if (!(magnitude < 8589934592.0)) return false;
  // magnitude = mantissa * 2^-shift, from its bits (a subnormal's
  // exponent is that of the least normal one, without the hidden bit).
  const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  const uint64_t fraction_bits = bits & ((uint64_t{1} << 52) - 1);
  const uint64_t mantissa = biased == 0 ? fraction_bits : fraction_bits | (uint64_t{1} << 52);
  const int shift = 1075 - (biased == 0 ? 1 : biased);  // at least 20
  uint64_t thousandths = 0;
  if (shift < 64) {
    const uint64_t scaled = mantissa * 1000;
    thousandths = scaled >> shift;
    const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (thousandths & 1) != 0)) ++thousandths;
  }  // else below 2^-11, under half a thousandth: nought
  char* at = text;
  if (std::signbit(value)) *at++ = '-';
  at = std::to_chars(at, text + sizeof text - 4, thousandths / 1000).ptr;
  const unsigned part = static_cast<unsigned>(thousandths % 1000);
  at[0] = '.';
  at[1] = static_cast<char>('0' + part / 100);
  at[2] = static_cast<char>('0' + part / 10 % 10);
  at[3] = static_cast<char>('0' + part % 10);
  length = static_cast<size_t>(at + 4 - text);
  return true;
}

}  // namespace

std::string MillimetreText(double value) {
  char text[32];
  size_t length = 0;
  if (WholeThousandths(value, text, length)) return std::string(text, length);
  return Decimals(value, 3);
}

namespace {

// The point projected, to the millimetre, or PROJ's reason.
ProjectedPoint Forwarded(const Projection& projection, double north, double east) {
  ProjectedPoint out;
  const Projection::Result projected = projection.Forward({north, east});
  if (!projected.point) {
    out.fault = ProjectFault::kNotProjected;
    out.why = projected.why;
    return out;
  }
  out.n = MillimetreText(projected.point->north);
  out.e = MillimetreText(projected.point->east);
  return out;
}

}  // namespace

ProjectedPoint ProjectLatLon(const Projection& projection, std::string_view latitude_text,
                             std::string_view longitude_text, AngleForm form) {
  ProjectedPoint out;
  const std::optional<double> latitude = ParseAngle(latitude_text, form);
  const std::optional<double> longitude = ParseAngle(longitude_text, form);
  if (!latitude || !longitude) {
    out.fault = ProjectFault::kNoAngle;
    out.field = latitude ? 1 : 0;
    return out;
  }
  if (*latitude < -90 || *latitude > 90 || *longitude < -180 || *longitude > 360) {
    out.fault = ProjectFault::kOutsideDegrees;
    return out;
  }
  return Forwarded(projection, *latitude, *longitude);
}

ProjectedPoint ProjectPoint(const Projection& projection, std::string_view first,
                            std::string_view second, AngleForm form) {
  if (projection.from().geographic) {
    const bool lat_first = projection.from().north_first;
    ProjectedPoint out =
        ProjectLatLon(projection, lat_first ? first : second, lat_first ? second : first, form);
    if (out.fault == ProjectFault::kNoAngle && !lat_first) out.field = 1 - out.field;
    return out;
  }
  // The readers leave a number at the start of a text (docs/formats.md):
  // it is read as far as it goes.
  const std::string n(first), e(second);
  return Forwarded(projection, std::strtod(n.c_str(), nullptr), std::strtod(e.c_str(), nullptr));
}

std::string TooLongCoordinate(const std::string& n, const std::string& e) {
  constexpr size_t kRead = 11;
  if (n.size() > kRead) return "N " + n;
  if (e.size() > kRead) return "E " + e;
  return "";
}

bool AppliesToPlane(const geodesy::Transform& t) {
  return !(t.model == geodesy::Model::kSeven && t.source != nullptr);
}

namespace {

std::string Thousandths(double value) {
  // -0.000 is 0.000 on the card
  const std::string text = MillimetreText(value);
  return text == "-0.000" ? "0.000" : text;
}

bool StartsWithNumber(const std::string& text) {
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end != text.c_str();
}

bool HasCoordinates(const PointRow& row) {
  return !TrimmedText(row.n).empty() || !TrimmedText(row.e).empty();
}

}  // namespace

bool TransformTexts(const geodesy::Transform& t, std::string& n, std::string& e, std::string& z) {
  geodesy::Coordinates c{};
  if (!ReadNumber(n, c[0]) || !ReadNumber(e, c[1])) return false;
  if (!TrimmedText(z).empty() && !ReadNumber(z, c[2])) return false;
  const geodesy::Coordinates out = geodesy::Apply(t, c);
  n = Thousandths(out[0]);
  e = Thousandths(out[1]);
  if (t.model == geodesy::Model::kSeven) z = Thousandths(out[2]);
  return true;
}

RowsConverted ProjectRows(const Projection& projection, std::vector<PointRow>& rows,
                          AngleForm form) {
  RowsConverted result;
  std::vector<PointRow> out = rows;
  for (size_t i = 0; i < out.size(); ++i) {
    PointRow& row = out[i];
    if (!HasCoordinates(row)) continue;
    if (!projection.from().geographic && (!StartsWithNumber(row.n) || !StartsWithNumber(row.e))) {
      result.fault = RowFault::kNoNumber;
      result.row = static_cast<int>(i);
      return result;
    }
    ProjectedPoint p = ProjectPoint(projection, TrimmedText(row.n), TrimmedText(row.e), form);
    if (p.fault != ProjectFault::kNone) {
      result.fault = RowFault::kProject;
      result.row = static_cast<int>(i);
      result.projected = std::move(p);
      return result;
    }
    if (std::string long_value = TooLongCoordinate(p.n, p.e); !long_value.empty()) {
      result.fault = RowFault::kTooLong;
      result.row = static_cast<int>(i);
      result.value = std::move(long_value);
      return result;
    }
    row.n = std::move(p.n);
    row.e = std::move(p.e);
  }
  rows = std::move(out);
  return result;
}

RowsConverted TransformRows(const geodesy::Transform& t, std::vector<PointRow>& rows) {
  RowsConverted result;
  std::vector<PointRow> out = rows;
  for (size_t i = 0; i < out.size(); ++i) {
    PointRow& row = out[i];
    if (!HasCoordinates(row)) continue;
    if (!TransformTexts(t, row.n, row.e, row.z)) {
      result.fault = RowFault::kNoNumber;
      result.row = static_cast<int>(i);
      return result;
    }
  }
  rows = std::move(out);
  return result;
}

std::vector<std::string_view> PairFields(std::string_view line) {
  std::vector<std::string_view> fields;
  const bool commas = line.find(',') != std::string_view::npos;
  while (true) {
    if (!commas) {
      line = TrimmedText(line);
      if (line.empty()) break;
    }
    const size_t end = commas ? line.find(',') : line.find_first_of(" \t");
    fields.push_back(TrimmedText(line.substr(0, end)));
    if (end == std::string_view::npos) break;
    line.remove_prefix(end + 1);
  }
  return fields;
}

std::optional<geodesy::CommonPoint> CommonPointOf(const std::vector<std::string_view>& f,
                                                  bool three_d, size_t columns, PairsRead& read) {
  read.fields = f.size();
  read.columns = columns;
  if (f.size() != 5 && f.size() != 7) {
    read.fault = PairFault::kFieldCount;
    return std::nullopt;
  }
  if (columns != 0 && f.size() != columns) {
    read.fault = PairFault::kOtherColumns;
    return std::nullopt;
  }
  if (three_d && f.size() != 7) {
    read.fault = PairFault::kNotThreeD;
    return std::nullopt;
  }
  geodesy::CommonPoint p;
  p.name = std::string(f[0]);
  const size_t half = (f.size() - 1) / 2;
  for (size_t i = 0; i < half; ++i) {
    size_t bad = 0;
    if (!ReadNumber(f[1 + i], p.source[i])) {
      bad = 1 + i;
    } else if (!ReadNumber(f[1 + half + i], p.target[i])) {
      bad = 1 + half + i;
    }
    if (bad != 0) {
      read.fault = PairFault::kNoNumber;
      read.field = bad + 1;
      read.value = std::string(f[bad]);
      return std::nullopt;
    }
  }
  return p;
}

PairsRead ReadCommonPoints(std::string_view file_bytes, bool three_d) {
  // Names in code page 936 (a file from the card's tools) are read as
  // text; UTF-8 and ASCII are read as they are.
  std::string decoded;
  if (ReadingEncoding(file_bytes, TextEncoding::kRecognise) == TextEncoding::kCp936 &&
      !IsAsciiText(file_bytes)) {
    decoded = Cp936ToUtf8(file_bytes).text;
    file_bytes = decoded;
  }
  std::string_view text = file_bytes;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  PairsRead read;
  size_t columns = 0;
  bool first = true;
  for (int number = 1; !text.empty(); ++number) {
    const size_t end = text.find('\n');
    const std::string_view line = TrimmedText(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    const bool was_first = first;
    first = false;
    std::optional<geodesy::CommonPoint> p = CommonPointOf(PairFields(line), three_d, columns, read);
    if (!p) {
      if (was_first && read.fault == PairFault::kNoNumber) {  // the head
        read.fault = PairFault::kNone;
        continue;
      }
      read.line = number;
      read.pairs.clear();
      return read;
    }
    columns = read.fields;
    read.pairs.push_back(std::move(*p));
  }
  read.fields = read.columns = 0;
  return read;
}

}  // namespace raf::geo
