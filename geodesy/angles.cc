#include "geodesy/angles.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace raf::geo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number without a sign: digits with at most one point.
std::optional<double> Unsigned(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int points = 0, digits = 0, decimals = 0;
  uint64_t whole = 0;  // the digits as one integer, while there are at most 15
  for (char c : text) {
    if (c == '.') {
      ++points;
    } else if (IsDigit(c)) {
      ++digits;
      if (points != 0) ++decimals;
      if (digits <= 15) whole = whole * 10 + static_cast<uint64_t>(c - '0');
    } else {
      return std::nullopt;
    }
  }
  if (points > 1 || digits == 0) return std::nullopt;
  // The nearest double, as strtod gives it, with '.' as the point whatever
  // the C locale says. Up to 15 digits, the digits and the power of ten are
  // both doubles exactly, and their quotient, rounded once, is that
  // nearest double.
  static constexpr double kTens[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (digits <= 15) return static_cast<double>(whole) / kTens[decimals];
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// At most three parts, as views into the text: degrees, minutes, seconds.
struct DmsParts {
  std::string_view part[3];
  size_t count = 0;   // more than 3 only on the way to a refusal
  bool dms = false;   // a separator was met
};

// The numbers of a DMS text, split at its separators: ° (UTF-8 or code
// page 936), d, ', m, ", s, ′, ″ or ':'. false for a character that is
// none of these, a digit or '.', and for more than three parts.
bool SplitDms(std::string_view text, DmsParts& parts) {
  size_t start = 0, i = 0;
  auto cut = [&](size_t sep_length) {
    if (parts.count == 3) return false;
    parts.part[parts.count++] = text.substr(start, i - start);
    i += sep_length;
    start = i;
    parts.dms = true;
    return true;
  };
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t separator = 0;
    if (IsDigit(static_cast<char>(c)) || c == '.') {
      ++i;
      continue;
    }
    if (c == 'd' || c == 'D' || c == '\'' || c == 'm' || c == 'M' || c == '"' || c == 's' ||
        c == 'S' || c == ':') {
      separator = 1;
    } else if ((c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xB0) ||
               (c == 0xA1 && i + 1 < text.size() &&
                (static_cast<unsigned char>(text[i + 1]) == 0xE3 ||    // ° in code page 936
                 static_cast<unsigned char>(text[i + 1]) == 0xE4 ||    // ′
                 static_cast<unsigned char>(text[i + 1]) == 0xE5))) {  // ″
      separator = 2;
    } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xB2 ||
                static_cast<unsigned char>(text[i + 2]) == 0xB3)) {  // ′ ″ in UTF-8
      separator = 3;
    } else {
      return false;
    }
    if (!cut(separator)) return false;
  }
  if (start < text.size()) {
    if (parts.count == 3) return false;
    parts.part[parts.count++] = text.substr(start);
  }
  return true;
}

// The seconds of a dd.mmss fraction: its third and fourth digits (0 where
// it is shorter) as whole seconds, the digits after them as their
// fraction, read as the text "ss.rest" reads.
double DdMmSsSeconds(std::string_view fraction) {
  char whole[2] = {'0', '0'};
  for (size_t k = 0; k < 2 && 2 + k < fraction.size(); ++k) whole[k] = fraction[2 + k];
  const std::string_view rest = fraction.size() > 4 ? fraction.substr(4) : std::string_view();
  char buffer[128];
  std::string longer;
  char* text = buffer;
  const size_t length = 3 + rest.size();
  if (length > sizeof buffer) {
    longer.resize(length);
    text = longer.data();
  }
  text[0] = whole[0];
  text[1] = whole[1];
  text[2] = '.';
  rest.copy(text + 3, rest.size());
  double seconds = 0;
  std::from_chars(text, text + length, seconds);
  return seconds;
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
  DmsParts parts;
  if (!SplitDms(text, parts) || parts.count == 0) return std::nullopt;
  double degrees = 0;
  if (parts.dms) {
    double scale = 1;
    for (size_t i = 0; i < parts.count; ++i) {
      const std::optional<double> value = Unsigned(parts.part[i]);
      if (!value) return std::nullopt;
      // Only the last part may have a fraction, and minutes and seconds
      // stay below 60.
      if (i + 1 < parts.count && parts.part[i].find('.') != std::string_view::npos) {
        return std::nullopt;
      }
      if (i > 0 && *value >= 60) return std::nullopt;
      degrees += *value / scale;
      scale *= 60;
    }
  } else {
    const std::optional<double> value = Unsigned(parts.part[0]);
    if (!value) return std::nullopt;
    degrees = *value;
    if (form == AngleForm::kDdMmSs) {
      // dd.mmss: the two digits after the point are minutes, the rest
      // seconds and their fraction.
      const std::string_view whole = parts.part[0];
      const size_t point = whole.find('.');
      const std::string_view fraction =
          point == std::string_view::npos ? std::string_view() : whole.substr(point + 1);
      const double deg = std::floor(*value);
      double minutes = 0;
      for (size_t k = 0; k < 2; ++k) {
        minutes = minutes * 10 + (k < fraction.size() ? fraction[k] - '0' : 0);
      }
      const double seconds = DdMmSsSeconds(fraction);
      if (minutes >= 60 || seconds >= 60) return std::nullopt;
      degrees = deg + minutes / 60 + seconds / 3600;
    }
  }
  return sign * degrees;
}

}  // namespace raf::geo
