// The conversions raf and the windows share: rows of a grid projected and
// transformed in place, stopping at the first that fails with its row and
// why and leaving the rows as they were; lines of common points read, each
// failure with its line and fields.
#include "geodesy/point_conversion.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

namespace raf::geo {
namespace {

std::unique_ptr<Projection> Made(const char* from, const char* to) {
  Projection::Made made = Projection::Between(*FindCrs(from).crs, *FindCrs(to).crs);
  EXPECT_TRUE(made.projection) << made.error;
  return std::move(made.projection);
}

// The texts of N and E to the millimetre and of the fitted parameters: what
// printf's "%.3f" and "%.*f" give, a tie between two thousandths (a value
// exactly between them in binary) to the even one, and a value that rounds
// to nought without its sign in FixedText alone.
TEST(PointConversion, NumbersAreWrittenAsPrintfWritesThem) {
  struct Case {
    double value;
    const char* millimetres;  // MillimetreText
    int decimals;
    const char* fixed;        // FixedText(value, decimals)
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0.0, "0.000", 3, "0.000"},
      {-0.0, "-0.000", 3, "0.000"},
      {-0.0004, "-0.000", 3, "0.000"},
      {-0.0005, "-0.001", 3, "-0.001"},  // a little beyond -0.0005 in binary
      {-0.0005, "-0.001", 4, "-0.0005"},
      {-0.00004, "-0.000", 4, "0.0000"},
      {0.0625, "0.062", 4, "0.0625"},    // exact ties: to the even digit
      {0.1875, "0.188", 3, "0.188"},
      {2.5, "2.500", 0, "2"},
      {3.5, "3.500", 0, "4"},
      {1.0005, "1.000", 3, "1.000"},     // just under its tie in binary
      {2.0005, "2.001", 3, "2.001"},     // just over
      {-2.0005, "-2.001", 3, "-2.001"},
      {0.35, "0.350", 1, "0.3"},
      {3375580.0, "3375580.000", 3, "3375580.000"},
      {528799.7424, "528799.742", 4, "528799.7424"},
      {38500000.12345, "38500000.123", 4, "38500000.1235"},
      {123456.7894999, "123456.789", 12, "123456.789499899998"},
      {9999999.9995, "10000000.000", 12, "9999999.999500000849"},
      {-9999999.9995, "-10000000.000", 3, "-10000000.000"},
      {1e15 + 0.5, "1000000000000000.500", 4, "1000000000000000.5000"},
      {1e22, "10000000000000000000000.000", 3, "10000000000000000000000.000"},
      {DBL_TRUE_MIN, "0.000", 12, "0.000000000000"},
      {-DBL_TRUE_MIN, "-0.000", 12, "0.000000000000"},
      {4503599627370495.5, "4503599627370495.500", 3, "4503599627370495.500"},
      {8589934591.99949, "8589934591.999", 3, "8589934591.999"},  // just below 2^33
      {8589934591.9995, "8589934592.000", 3, "8589934592.000"},
      {8589934592.0005, "8589934592.000", 3, "8589934592.000"},
      {-1234567.0625, "-1234567.062", 3, "-1234567.062"},  // exact ties near the card's range
      {-1234567.0635, "-1234567.063", 3, "-1234567.063"},
      {7654321.4375, "7654321.438", 3, "7654321.438"},
      {0.00048828125, "0.000", 3, "0.000"},  // 2^-11, just under half a thousandth
      {0.0009765625, "0.001", 3, "0.001"},
      {inf, "inf", 3, "inf"},
      {-inf, "-inf", 4, "-inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.millimetres, MillimetreText(c.value)) << c.value;
    EXPECT_EQ(c.fixed, FixedText(c.value, c.decimals)) << c.value << " to " << c.decimals;
  }
  EXPECT_EQ(309u + 4u, MillimetreText(DBL_MAX).size());
  EXPECT_EQ('-' + MillimetreText(DBL_MAX), MillimetreText(-DBL_MAX));
  EXPECT_EQ("nan", MillimetreText(std::nan("")));

  // Many values as printf gives them: every magnitude, whole thousandths
  // and the ties between them, each sign.
  std::mt19937_64 random(20270104);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-8, 12);
  std::uniform_int_distribution<long long> thousandths(-99999999999LL, 99999999999LL);
  char expected[400];
  for (int i = 0; i < 200000; ++i) {
    double value = 0;
    switch (i % 3) {
      case 0: value = mantissa(random) * std::pow(10.0, exponent(random)); break;
      case 1: value = static_cast<double>(thousandths(random)) / 1000; break;
      case 2: value = (static_cast<double>(thousandths(random) / 1000) * 32 + (i % 32)) / 32; break;
    }
    if (i % 2 == 1) value = -value;
    std::snprintf(expected, sizeof expected, "%.3f", value);
    ASSERT_EQ(expected, MillimetreText(value)) << value;
    const int decimals = i % 5 == 0 ? 12 : (i % 5 == 1 ? 4 : 3);
    std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
    std::string fixed = expected;
    if (fixed.find_first_not_of("-0.") == std::string::npos && fixed[0] == '-') fixed.erase(0, 1);
    ASSERT_EQ(fixed, FixedText(value, decimals)) << value << " to " << decimals;
  }
}

// cs2cs EPSG:4490 EPSG:4547 of 30.5 114.3: 3375580.000 528799.742.
TEST(PointConversion, RowsOfLatitudesAndLongitudesProjectedInPlace) {
  if (!HaveProjections()) GTEST_SKIP() << kNoProjectionSupport;
  const auto projection = Made("EPSG:4490", "cgcs2000:gk3:114");
  std::vector<PointRow> rows = {
      {"P1", "30.5", "114.3", "12.5", "PT"},
      {"", "", "", "", ""},                    // an empty row stays so
      {"P2", " 30:30:00 ", "114:18", "", ""},  // DMS, blanks around
  };
  const RowsConverted done = ProjectRows(*projection, rows);
  ASSERT_EQ(done.fault, RowFault::kNone);
  EXPECT_EQ(rows[0], (PointRow{"P1", "3375580.000", "528799.742", "12.5", "PT"}));
  EXPECT_EQ(rows[1], PointRow{});
  EXPECT_EQ(rows[2], (PointRow{"P2", "3375580.000", "528799.742", "", ""}));
  // dd.mmss when asked for.
  std::vector<PointRow> dd = {{"P3", "30.3", "114.18", "0", ""}};
  ASSERT_EQ(ProjectRows(*projection, dd, AngleForm::kDdMmSs).fault, RowFault::kNone);
  EXPECT_EQ(dd[0].n, "3375580.000");
}

TEST(PointConversion, TheFirstRowThatDoesNotProjectStopsItAndNothingChanges) {
  if (!HaveProjections()) GTEST_SKIP() << kNoProjectionSupport;
  const auto geographic = Made("EPSG:4490", "cgcs2000:gk3:114");
  const auto plane = Made("cgcs2000:gk3:114", "cgcs2000:gk3:117");
  const auto zone = Made("EPSG:4490", "cgcs2000:gk3:z38");
  struct Case {
    const char* name;
    const Projection* projection;
    PointRow bad;
    RowFault fault;
    ProjectFault projected;
    int field;
  };
  const Case cases[] = {
      {"latitude no angle",
       geographic.get(),
       {"B", "x", "114", "", ""},
       RowFault::kProject,
       ProjectFault::kNoAngle,
       0},
      {"longitude missing",
       geographic.get(),
       {"B", "30", "", "", ""},
       RowFault::kProject,
       ProjectFault::kNoAngle,
       1},
      {"off the earth",
       geographic.get(),
       {"B", "95", "114", "", ""},
       RowFault::kProject,
       ProjectFault::kOutsideDegrees,
       0},
      {"plane N no number",
       plane.get(),
       {"B", "north", "500000", "", ""},
       RowFault::kNoNumber,
       ProjectFault::kNone,
       0},
      // E with the zone number before it: 38xxxxxx.xxx, 12 characters.
      {"too long for a point line",
       zone.get(),
       {"B", "30.5", "114.3", "", ""},
       RowFault::kTooLong,
       ProjectFault::kNone,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PointRow good = c.projection == plane.get() ? PointRow{"A", "3375580", "528799", "", ""}
                                                      : PointRow{"A", "30.5", "114.3", "", ""};
    std::vector<PointRow> rows = {good, c.bad};
    const std::vector<PointRow> before = rows;
    const RowsConverted done = ProjectRows(*c.projection, rows);
    EXPECT_EQ(done.fault, c.fault);
    EXPECT_EQ(done.row, c.fault == RowFault::kTooLong ? 0 : 1);
    if (c.fault == RowFault::kProject) {
      EXPECT_EQ(done.projected.fault, c.projected);
      EXPECT_EQ(done.projected.field, c.field);
    }
    if (c.fault == RowFault::kTooLong) EXPECT_EQ(done.value.substr(0, 4), "E 38");
    EXPECT_EQ(rows, before);
  }
}

TEST(PointConversion, ATransformationMovesNAndEAndKeepsZ) {
  geodesy::Transform t;
  t.model = geodesy::Model::kFour;
  t.p = {10, -20, 0, 0};
  std::vector<PointRow> rows = {{"A", "1.5", "2", "7", "C"}, {}, {"B", "+3", " 4 ", "", ""}};
  ASSERT_EQ(TransformRows(t, rows).fault, RowFault::kNone);
  EXPECT_EQ(rows[0], (PointRow{"A", "11.500", "-18.000", "7", "C"}));
  EXPECT_EQ(rows[1], PointRow{});
  EXPECT_EQ(rows[2], (PointRow{"B", "13.000", "-16.000", "", ""}));
  // -0.0005 rounds to 0.000, without a sign.
  std::vector<PointRow> nought = {{"Z", "-10.0004", "20", "", ""}};
  ASSERT_EQ(TransformRows(t, nought).fault, RowFault::kNone);
  EXPECT_EQ(nought[0].n, "0.000");

  std::vector<PointRow> bad = {{"A", "1", "2", "", ""}, {"B", "1", "2", "x", ""}};
  const std::vector<PointRow> before = bad;
  const RowsConverted done = TransformRows(t, bad);
  EXPECT_EQ(done.fault, RowFault::kNoNumber);
  EXPECT_EQ(done.row, 1);
  EXPECT_EQ(bad, before);
}

TEST(PointConversion, CommonPointsReadWithEachFailureNamed) {
  struct Case {
    const char* name;
    const char* text;
    bool three_d;
    PairFault fault;
    int line;
    size_t pairs;  // read when no fault
  };
  const Case cases[] = {
      {"head, comment and blank lines passed over",
       "name,N,E,N',E'\n# site\n\nK1,1,2,3,4\nK2 5 6 7 8\n", false, PairFault::kNone, 0, 2},
      {"with Z", "K1,1,2,9,3,4,10\n", true, PairFault::kNone, 0, 1},
      {"code page 936 name",
       "\xB5\xE3"
       "1,1,2,3,4\n",
       false, PairFault::kNone, 0, 1},
      {"six fields", "K1,1,2,3,4,5\n", false, PairFault::kFieldCount, 1, 0},
      {"fewer than the lines above", "K1,1,2,9,3,4,10\nK2,1,2,3,4\n", false,
       PairFault::kOtherColumns, 2, 0},
      {"seven takes Z", "K1,1,2,3,4\n", true, PairFault::kNotThreeD, 1, 0},
      {"no number after the first line", "K1,1,2,3,4\nK2,1,x,3,4\n", false, PairFault::kNoNumber, 2,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PairsRead read = ReadCommonPoints(c.text, c.three_d);
    EXPECT_EQ(read.fault, c.fault);
    EXPECT_EQ(read.line, c.line);
    EXPECT_EQ(read.pairs.size(), c.pairs);
  }
  const PairsRead read = ReadCommonPoints("K2,1,x,3,4\nK1,1,2,3,4\nK3,1,2,3,y\n", false);
  EXPECT_EQ(read.fault, PairFault::kNoNumber);
  EXPECT_EQ(read.field, 5u);  // the first line was a head; line 3's fifth field
  EXPECT_EQ(read.value, "y");
  const PairsRead named = ReadCommonPoints(
      "\xB5\xE3"
      "1,1,2,3,4\n",
      false);
  ASSERT_EQ(named.pairs.size(), 1u);
  EXPECT_EQ(named.pairs[0].name,
            "\xE7\x82\xB9"
            "1");  // 点1, as text
  EXPECT_EQ(named.pairs[0].target[1], 4);
}

}  // namespace
}  // namespace raf::geo
