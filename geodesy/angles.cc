#include "geodesy/angles.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace raf::geo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number without a sign: digits with at most one point.
std::optional<double> Unsigned(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int points = 0, digits = 0;
  for (char c : text) {
    if (c == '.') {
      ++points;
    } else if (IsDigit(c)) {
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  if (points > 1 || digits == 0) return std::nullopt;
  // The nearest double, as strtod gives it, with '.' as the point whatever
  // the C locale says.
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The numbers of a DMS text, split at its separators: ° (UTF-8 or code
// page 936), d, ', m, ", s, ′, ″ or ':'.
std::optional<std::vector<std::string_view>> DmsParts(std::string_view text, bool& dms) {
  std::vector<std::string_view> parts;
  size_t start = 0, i = 0;
  dms = false;
  auto cut = [&](size_t sep_length) {
    parts.push_back(text.substr(start, i - start));
    i += sep_length;
    start = i;
    dms = true;
  };
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsDigit(static_cast<char>(c)) || c == '.') {
      ++i;
    } else if (c == 'd' || c == 'D' || c == '\'' || c == 'm' || c == 'M' || c == '"' || c == 's' ||
               c == 'S' || c == ':') {
      cut(1);
    } else if ((c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xB0) ||
               (c == 0xA1 && i + 1 < text.size() &&
                (static_cast<unsigned char>(text[i + 1]) == 0xE3 ||    // ° in code page 936
                 static_cast<unsigned char>(text[i + 1]) == 0xE4 ||    // ′
                 static_cast<unsigned char>(text[i + 1]) == 0xE5))) {  // ″
      cut(2);
    } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xB2 ||
                static_cast<unsigned char>(text[i + 2]) == 0xB3)) {  // ′ ″ in UTF-8
      cut(3);
    } else {
      return std::nullopt;
    }
  }
  if (start < text.size()) parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

std::optional<double> ParseAngle(std::string_view text, AngleForm form) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  double sign = 1;
  bool hemisphere = false;
  auto take_hemisphere = [&](char c) {
    switch (c) {
      case 'N': case 'n': case 'E': case 'e': hemisphere = true; return true;
      case 'S': case 's': case 'W': case 'w': hemisphere = true; sign = -1; return true;
      default: return false;
    }
  };
  if (!text.empty() && take_hemisphere(text.front())) {
    text.remove_prefix(1);
  } else if (!text.empty() && (text.back() == 'N' || text.back() == 'S' || text.back() == 'E' ||
                               text.back() == 'W')) {
    take_hemisphere(text.back());
    text.remove_suffix(1);
  }
  if (!hemisphere && !text.empty() && (text.front() == '-' || text.front() == '+')) {
    if (text.front() == '-') sign = -1;
    text.remove_prefix(1);
  }
  bool dms = false;
  const std::optional<std::vector<std::string_view>> parts = DmsParts(text, dms);
  if (!parts || parts->empty()) return std::nullopt;
  double degrees = 0;
  if (dms) {
    if (parts->size() > 3) return std::nullopt;
    double scale = 1;
    for (size_t i = 0; i < parts->size(); ++i) {
      const std::optional<double> value = Unsigned((*parts)[i]);
      if (!value) return std::nullopt;
      // Only the last part may have a fraction, and minutes and seconds
      // stay below 60.
      if (i + 1 < parts->size() && (*parts)[i].find('.') != std::string_view::npos) {
        return std::nullopt;
      }
      if (i > 0 && *value >= 60) return std::nullopt;
      degrees += *value / scale;
      scale *= 60;
    }
  } else {
    const std::optional<double> value = Unsigned((*parts)[0]);
    if (!value) return std::nullopt;
    degrees = *value;
    if (form == AngleForm::kDdMmSs) {
      // dd.mmss: the two digits after the point are minutes, the rest
      // seconds and their fraction.
      const std::string_view whole = (*parts)[0];
      const size_t point = whole.find('.');
      const std::string fraction =
          point == std::string_view::npos ? std::string() : std::string(whole.substr(point + 1));
      const std::string padded = fraction + std::string(fraction.size() < 4 ? 4 - fraction.size() : 0, '0');
      const double deg = std::floor(*value);
      const double minutes = std::strtod(padded.substr(0, 2).c_str(), nullptr);
      const double seconds =
          std::strtod((padded.substr(2, 2) + "." + padded.substr(4)).c_str(), nullptr);
      if (minutes >= 60 || seconds >= 60) return std::nullopt;
      degrees = deg + minutes / 60 + seconds / 3600;
    }
  }
  return sign * degrees;
}

}  // namespace raf::geo
