// The conversions raf and the windows share: rows of a grid projected and
// transformed in place, stopping at the first that fails with its row and
// why and leaving the rows as they were; lines of common points read, each
// failure with its line and fields.
#include "geodesy/point_conversion.h"

#include <gtest/gtest.h>

namespace raf::geo {
namespace {

std::unique_ptr<Projection> Made(const char* from, const char* to) {
  Projection::Made made = Projection::Between(*FindCrs(from).crs, *FindCrs(to).crs);
  EXPECT_TRUE(made.projection) << made.error;
  return std::move(made.projection);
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
