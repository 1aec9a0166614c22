// Latitudes and longitudes as written: decimal degrees, DMS, dd.mmss.
#include "geodesy/angles.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace raf::geo {
namespace {

struct AngleCase {
  const char* text;
  AngleForm form;
  double degrees;  // NAN: no angle
};

TEST(Angles, ReadAsSurveyorsWriteThem) {
  const double dms = 25 + 36 / 60.0 + 21.51 / 3600;
  const AngleCase cases[] = {
      {"25.605975", AngleForm::kDegrees, 25.605975},
      {"-25.5", AngleForm::kDegrees, -25.5},
      {"+114", AngleForm::kDegrees, 114},
      {"25°36'21.51\"", AngleForm::kDegrees, dms},             // UTF-8 degree sign
      {"25\xA1\xE3" "36'21.51\"", AngleForm::kDegrees, dms},   // code page 936 degree sign
      {"25:36:21.51", AngleForm::kDegrees, dms},
      {"25d36m21.51s", AngleForm::kDegrees, dms},
      {"N25:36:21.51", AngleForm::kDegrees, dms},
      {"25:36:21.51S", AngleForm::kDegrees, -dms},
      {"W114:30", AngleForm::kDegrees, -114.5},
      {" 25:36:21.51 ", AngleForm::kDegrees, dms},
      {"25.362151", AngleForm::kDdMmSs, dms},                   // dd.mmss
      {"25.36", AngleForm::kDdMmSs, 25.6},                      // seconds left out
      {"-114.3", AngleForm::kDdMmSs, -(114 + 30 / 60.0)},
      {"25:36:21.51", AngleForm::kDdMmSs, dms},                 // DMS reads as it stands
      {"25.362151", AngleForm::kDegrees, 25.362151},
      // No angle.
      {"", AngleForm::kDegrees, NAN},
      {"abc", AngleForm::kDegrees, NAN},
      {"25:61:00", AngleForm::kDegrees, NAN},                   // 61 minutes
      {"25:30:60", AngleForm::kDegrees, NAN},                   // 60 seconds
      {"25.5:30", AngleForm::kDegrees, NAN},                    // a fraction before the last part
      {"25:30:10:5", AngleForm::kDegrees, NAN},
      {"25.7000", AngleForm::kDdMmSs, NAN},                     // 70 minutes
      {"1.2.3", AngleForm::kDegrees, NAN},
  };
  for (const AngleCase& c : cases) {
    const std::optional<double> read = ParseAngle(c.text, c.form);
    if (std::isnan(c.degrees)) {
      EXPECT_FALSE(read) << c.text << " read as " << *read;
    } else {
      ASSERT_TRUE(read) << c.text;
      EXPECT_NEAR(c.degrees, *read, 1e-12) << c.text;
    }
  }
}

// Decimal degrees read to the double strtod gives in the C locale, bit for
// bit, the long fractions of a GNSS list included.
TEST(Angles, DecimalDegreesReadToTheNearestDouble) {
  std::vector<std::string> texts = {"30.000000000", "113.030000000", "0.1", "5.", ".5",
                                    "30.12345678901234567890", "179.99999999999999999",
                                    "0.000000000000000000001", "89.9999999999999"};
  std::mt19937_64 random(1980);
  std::uniform_int_distribution<long long> whole(0, 180), fraction(0, 999999999999LL);
  for (int i = 0; i < 20000; ++i) {
    std::string digits = std::to_string(fraction(random));
    digits.insert(0, 12 - digits.size(), '0');
    texts.push_back(std::to_string(whole(random)) + "." + digits.substr(0, 1 + i % 12));
  }
  for (const std::string& text : texts) {
    const std::optional<double> read = ParseAngle(text);
    ASSERT_TRUE(read) << text;
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), *read) << text;
    ASSERT_EQ(-std::strtod(text.c_str(), nullptr), *ParseAngle("-" + text)) << text;
  }
}

// The parser as it stood when it built a vector of parts and strings for
// dd.mmss: the one without allocation must read every text to the same
// double, bit for bit, and refuse the same texts.
namespace old_reading {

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

std::optional<double> OldParseAngle(std::string_view text, AngleForm form) {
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


}  // namespace old_reading

void ExpectSameAsOld(const std::string& text, AngleForm form) {
  const std::optional<double> old = old_reading::OldParseAngle(text, form);
  const std::optional<double> now = ParseAngle(text, form);
  ASSERT_EQ(old.has_value(), now.has_value()) << "[" << text << "] form " << static_cast<int>(form);
  if (!old) return;
  ASSERT_EQ(std::memcmp(&*old, &*now, sizeof(double)), 0)
      << "[" << text << "] " << *old << " now " << *now;
}

TEST(Angles, ReadAsTheyWereReadBeforeBitForBit) {
  const char* const texts[] = {
      "", " ", "\t", "25.605975", "-25.5", "+114", "-0", "+0.0", "0", ".5", "5.", ".", "-", "+",
      "--5", "+-5", "25°36'21.51\"", "25° 36' 21.51\"", " 25°36'21.51\" ", "25\xA1\xE3" "36'21.51\"",
      "25\xA1\xE3" "36\xA1\xE4" "21.51\xA1\xE5", "25°36\xE2\x80\xB2" "21.51\xE2\x80\xB3",
      "25\xC2", "25\xA1", "25\xE2\x80", "25:36:21.51", "25:36:21.51:", "25:36", "25:", ":25", "25::",
      "25d36m21.51s", "25D36M21.51S", "25d36m21.51sN", "25d", "25dd", "N25:36:21.51",
      "n25.5", "e114.5", "s25.5", "w114.5", "25:36:21.51S", "25.5s", "25.5n", "W114:30",
      "N-25", "N 25", "25 N", "-25N", "NS25", "N", "S", "E", "W", "25:61:00", "25:59:59.999",
      "25:30:60", "25.5:30", "25:30.5:10", "25:30:10:5", "25:30:10:5:6:7", "25.7000", "1.2.3",
      "25.362151", "25.36", "25.3", "25.", "-114.3", "25.5960", "25.3660", "25.36595999",
      "0.0000001", "179.5959999999999999999999", "25.36215123456789012345678901234567890123456789",
      "abc", "25a", "2 5", "25,5", "1e5", "0x10", "inf", "nan", "25.36215112345678901234567890123"
      "456789012345678901234567890123456789012345678901234567890123456789012345678901234567890"
      "1234567890123456789012345678901234567890",
  };
  for (const char* text : texts) {
    ExpectSameAsOld(text, AngleForm::kDegrees);
    ExpectSameAsOld(text, AngleForm::kDdMmSs);
  }

  // Random texts: values in every form, and strings of the pieces angles
  // are made of, well formed or not.
  std::mt19937_64 random(20270104);
  const std::vector<std::string> pieces = {
      "0", "1", "2", "3", "5", "6", "7", "9", "59", "60", ".", ".", "-", "+", " ", "\t", ":",
      "d", "m", "s", "D", "M", "S", "'", "\"", "°", "\xA1\xE3", "\xA1\xE4", "\xA1\xE5",
      "\xE2\x80\xB2", "\xE2\x80\xB3", "N", "E", "W", "n", "e", "w", "x"};
  const char* const separators[][3] = {{"°", "'", "\""},   {":", ":", ""},  {"d", "m", "s"},
                                       {"\xA1\xE3", "\xE2\x80\xB2", "\xE2\x80\xB3"},
                                       {"D", "M", "S"}};
  const char* const fronts[] = {"", "-", "+", "N", "S", "E", "W", "n", "s", " "};
  const char* const backs[] = {"", "N", "S", "E", "W", " ", "\t"};
  auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  for (int i = 0; i < 100000; ++i) {
    std::string text;
    if (i % 2 == 0) {
      for (size_t n = pick(9); n > 0; --n) text += pieces[pick(pieces.size())];
    } else {
      const int degrees = static_cast<int>(pick(200));
      const int minutes = static_cast<int>(pick(62)), seconds = static_cast<int>(pick(62));
      const std::string fraction = std::to_string(pick(1000000000));
      text = fronts[pick(std::size(fronts))];
      switch (i % 6) {
        case 1: {  // degrees and minutes, or all three, with any separators
          const auto& s = separators[pick(std::size(separators))];
          text += std::to_string(degrees) + s[0] + std::to_string(minutes);
          if (pick(2) == 0) text += std::string(s[1]) + std::to_string(seconds) + "." + fraction + s[2];
          break;
        }
        case 3:  // dd.mmss
          text += std::to_string(degrees) + "." + (minutes < 10 ? "0" : "") + std::to_string(minutes) +
                  (seconds < 10 ? "0" : "") + std::to_string(seconds) + fraction.substr(0, pick(10));
          break;
        default:  // decimal degrees
          text += std::to_string(degrees) + "." + fraction;
          break;
      }
      text += backs[pick(std::size(backs))];
    }
    ExpectSameAsOld(text, AngleForm::kDegrees);
    ExpectSameAsOld(text, AngleForm::kDdMmSs);
  }
}

}  // namespace
}  // namespace raf::geo
