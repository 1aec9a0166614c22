// A list of latitudes and longitudes read and projected into a grid.
#include "geodesy/geographic_list.h"

#include <gtest/gtest.h>

namespace raf::geo {
namespace {

class GeographicListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProjections()) GTEST_SKIP() << kNoProjectionSupport;
    projection_ = Made("CGCS2000", "cgcs2000:gk3:114");
  }
  static std::unique_ptr<Projection> Made(const char* from, const char* to) {
    Projection::Made made = Projection::Between(*FindCrs(from).crs, *FindCrs(to).crs);
    EXPECT_TRUE(made.projection) << made.error;
    return std::move(made.projection);
  }
  std::unique_ptr<Projection> projection_;
};

// cs2cs EPSG:4490 EPSG:4547 of 30.5 114.3: 3375580.000 528799.742.
constexpr const char* kN = "3375580.000";
constexpr const char* kE = "528799.742";

TEST_F(GeographicListTest, EveryWayOfWritingThePointGivesTheSameNAndE) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"no head, lat first as the CRS orders it", "P1,30.5,114.3,12.5,PT\r\n"},
      {"head naming lon first", "name,lon,lat,h,code\nP1,114.3,30.5,12.5,PT\n"},
      {"head words in another case, blanks between", "Point  Latitude  Longitude  Height  Code\nP1 30.5 114.3 12.5 PT\n"},
      {"DMS with degree signs", "P1\t30°30'00\"\t114°18'00\"\t12.5\tPT\n"},
      {"DMS with colons and hemispheres", "P1,N30:30:00,E114:18,12.5,PT\n"},
      {"dd.mmss as the head says", "name,lat (dd.mmss),lon (dd.mmss),h,code\nP1,30.3,114.18,12.5,PT\n"},
      {"blank lines around", "\n\nP1,30.5,114.3,12.5,PT\n\n"},
      {"blanks around the comma fields", " P1 , 30.5 ,114.3,  12.5 ,PT \n"},
      {"runs of blanks, blanks at the line's ends", "   P1   30.5 114.3    12.5  PT  \n"},
      {"blanks beside the tabs", "P1 \t 30.5\t114.3 \t12.5\t PT\n"},
      // 点名,经度,纬度,高程,编码 in code page 936, as a controller writes it.
      {"Chinese head naming lon first",
       "\xB5\xE3\xC3\xFB,\xBE\xAD\xB6\xC8,\xCE\xB3\xB6\xC8,\xB8\xDF\xB3\xCC,\xB1\xE0\xC2\xEB\n"
       "P1,114.3,30.5,12.5,PT\n"},
      // 点号 纬度 经度 大地高 代码
      {"Chinese head, other words",
       "\xB5\xE3\xBA\xC5 \xCE\xB3\xB6\xC8 \xBE\xAD\xB6\xC8 \xB4\xF3\xB5\xD8\xB8\xDF "
       "\xB4\xFA\xC2\xEB\nP1 30.5 114.3 12.5 PT\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GeographicList list = ReadGeographicList(c.text, *projection_, false);
    ASSERT_EQ("", list.error);
    ASSERT_EQ(1u, list.rows.size());
    const ImportRow& row = list.rows[0];
    EXPECT_EQ((PointRow{"P1", kN, kE, "12.5", "PT"}), row.point);
    EXPECT_TRUE(row.check.complete);
    EXPECT_FALSE(row.check.refused);
  }
}

TEST_F(GeographicListTest, AHeightLeftOutIsZero) {
  const GeographicList list = ReadGeographicList("A,30.5,114.3\nB,30.6,114.4,\n", *projection_, false);
  ASSERT_EQ(2u, list.rows.size()) << list.error;
  EXPECT_EQ("0", list.rows[0].point.z);
  EXPECT_EQ("0", list.rows[1].point.z);
  EXPECT_EQ(1, list.rows[0].line);
  EXPECT_EQ(2, list.rows[1].line);
}

TEST_F(GeographicListTest, ALineThatDoesNotReadOrProjectIsNamed) {
  struct Case {
    const char* text;
    const char* error;
    int line;
    ProjectFault fault;
    int field;
  };
  const Case cases[] = {
      {"A,30.5,114.3\nB,thirty,114.3\n", "line 2: lat thirty is no angle", 2,
       ProjectFault::kNoAngle, 0},
      {"A,30.5,114.3\nB,30.5\n", "line 2: lon missing is no angle", 2, ProjectFault::kNoAngle, 1},
      {"A,95.5,114.3\n", "line 1: lat 95.5, lon 114.3 lie outside the earth's degrees", 1,
       ProjectFault::kOutsideDegrees, 0},
      {"A,30:61:00,114.3\n", "line 1: lat 30:61:00 is no angle", 1, ProjectFault::kNoAngle, 0},
      // A text of code page 936 is said decoded, not as its bytes.
      {"A,\xC8\xFD\xCA\xAE,114.3\n", "line 1: lat \u4E09\u5341 is no angle", 1,
       ProjectFault::kNoAngle, 0},
  };
  for (const Case& c : cases) {
    const GeographicList list = ReadGeographicList(c.text, *projection_, false);
    EXPECT_EQ(c.error, list.error) << c.text;
    EXPECT_TRUE(list.rows.empty());
    // The same failure as a code, for the windows' words.
    EXPECT_EQ(c.line, list.error_line) << c.text;
    EXPECT_EQ(c.fault, list.error_point.fault) << c.text;
    if (c.fault == ProjectFault::kNoAngle) {
      EXPECT_EQ(c.field, list.error_point.field) << c.text;
    }
  }
  // Skipped, the other lines stay and the skipped are listed.
  const GeographicList skipped =
      ReadGeographicList("A,30.5,114.3\nB,thirty,114.3\nC,30.5,114.3\n", *projection_, true);
  EXPECT_EQ("", skipped.error);
  ASSERT_EQ(2u, skipped.rows.size());
  EXPECT_EQ(std::vector<int>{2}, skipped.skipped);
  EXPECT_EQ("C", skipped.rows[1].point.name);
}

// A name too long for the card is the row check's refusal, as any import's.
TEST_F(GeographicListTest, TheRowCheckOfTheCardStillApplies) {
  const GeographicList list = ReadGeographicList("POINT12345,30.5,114.3\n", *projection_, false);
  ASSERT_EQ(1u, list.rows.size()) << list.error;
  EXPECT_TRUE(list.rows[0].check.refused);
}

// lon, lat is the order of a CRS that puts longitude first.
TEST_F(GeographicListTest, ACrsWithLongitudeFirstReadsLongitudeFirst) {
  std::unique_ptr<Projection> lon_first =
      Made("+proj=longlat +ellps=GRS80 +type=crs", "cgcs2000:gk3:114");
  const GeographicList list = ReadGeographicList("P1,114.3,30.5\n", *lon_first, false);
  ASSERT_EQ(1u, list.rows.size()) << list.error;
  EXPECT_NEAR(3375580.000, std::stod(list.rows[0].point.n), 0.002);
  EXPECT_NEAR(528799.742, std::stod(list.rows[0].point.e), 0.002);
}

}  // namespace
}  // namespace raf::geo
