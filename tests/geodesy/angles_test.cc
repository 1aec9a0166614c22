// Latitudes and longitudes as written: decimal degrees, DMS, dd.mmss.
#include "geodesy/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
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

}  // namespace
}  // namespace raf::geo
