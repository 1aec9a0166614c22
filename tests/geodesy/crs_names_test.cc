// The short names, each as what PROJ is given for it.
#include "geodesy/crs_names.h"

#include <gtest/gtest.h>

#include "geodesy/projection.h"

namespace raf::geo {
namespace {

struct NameCase {
  const char* text;
  const char* definition;  // nullptr: no short name; "" with error: refused
  const char* error = "";
  const char* name = "";   // PROJ's name of the CRS the definition gives
};

TEST(CrsNames, ShortNamesBecomeWhatProjTakes) {
  const NameCase cases[] = {
      {"CGCS2000", "EPSG:4490", "", "China Geodetic Coordinate System 2000"},
      {"cgcs2000", "EPSG:4490", "", "China Geodetic Coordinate System 2000"},
      {"Beijing 1954", "EPSG:4214", "", "Beijing 1954"},
      {"bj54", "EPSG:4214", "", "Beijing 1954"},
      {"Xi'an 1980", "EPSG:4610", "", "Xian 1980"},
      {"xian80", "EPSG:4610", "", "Xian 1980"},
      {"WGS 84", "EPSG:4326", "", "WGS 84"},
      {"cgcs2000:gk3:114", "EPSG:4547", "", "CGCS2000 / 3-degree Gauss-Kruger CM 114E"},
      {"cgcs2000:gk3:114E", "EPSG:4547", "", "CGCS2000 / 3-degree Gauss-Kruger CM 114E"},
      {"cgcs2000:gk3:75", "EPSG:4534", "", "CGCS2000 / 3-degree Gauss-Kruger CM 75E"},
      {"cgcs2000:gk3:135", "EPSG:4554", "", "CGCS2000 / 3-degree Gauss-Kruger CM 135E"},
      {"CGCS2000:GK3:z38", "EPSG:4526", "", "CGCS2000 / 3-degree Gauss-Kruger zone 38"},
      {"cgcs2000:gk3:z25", "EPSG:4513", "", "CGCS2000 / 3-degree Gauss-Kruger zone 25"},
      {"cgcs2000:gk3:zone45", "EPSG:4533", "", "CGCS2000 / 3-degree Gauss-Kruger zone 45"},
      {"cgcs2000:gk6:117", "EPSG:4509", "", "CGCS2000 / Gauss-Kruger CM 117E"},
      {"cgcs2000:gk6:zone20", "EPSG:4498", "", "CGCS2000 / Gauss-Kruger zone 20"},
      {"cgcs2000:gk6:z13", "EPSG:4491", "", "CGCS2000 / Gauss-Kruger zone 13"},
      {"bj54:gk3:120", "EPSG:2437", "", "Beijing 1954 / 3-degree Gauss-Kruger CM 120E"},
      {"bj54:gk3:z40", "EPSG:2416", "", "Beijing 1954 / 3-degree Gauss-Kruger zone 40"},
      {"beijing1954:gk6:75E", "EPSG:21453", "", "Beijing 1954 / Gauss-Kruger CM 75E"},
      {"bj54:gk6:z23", "EPSG:21423", "", "Beijing 1954 / Gauss-Kruger zone 23"},
      {"xian80:gk3:111", "EPSG:2382", "", "Xian 1980 / 3-degree Gauss-Kruger CM 111E"},
      {"xian80:gk3:z37", "EPSG:2361", "", "Xian 1980 / 3-degree Gauss-Kruger zone 37"},
      {"xian80:gk6:z19", "EPSG:2333", "", "Xian 1980 / Gauss-Kruger zone 19"},
      {"xian80:gk6:135", "EPSG:2348", "", "Xian 1980 / Gauss-Kruger CM 135E"},
      {"CGCS2000 / 3-degree GK CM 114E", "EPSG:4547", "", "CGCS2000 / 3-degree Gauss-Kruger CM 114E"},
      {"CGCS2000 / 3-degree Gauss-Kruger zone 38", "EPSG:4526", "",
       "CGCS2000 / 3-degree Gauss-Kruger zone 38"},
      {"Xi'an 1980 / Gauss-Kruger CM 111E", "EPSG:2344", "", "Xian 1980 / Gauss-Kruger CM 111E"},
      {"utm:50n", "EPSG:32650", "", "WGS 84 / UTM zone 50N"},
      {"utm:1n", "EPSG:32601", "", "WGS 84 / UTM zone 1N"},
      {"wgs84:utm:7s", "EPSG:32707", "", "WGS 84 / UTM zone 7S"},
      {"utm:60s", "EPSG:32760", "", "WGS 84 / UTM zone 60S"},
      {"WGS 84 / UTM zone 50N", "EPSG:32650", "", "WGS 84 / UTM zone 50N"},
      // Not short names: PROJ reads them as they stand.
      {"EPSG:4547", nullptr},
      {"+proj=tmerc +lon_0=114 +ellps=GRS80 +type=crs", nullptr},
      // Short names spelt wrongly.
      {"cgcs2000:gk3:115", "", "zones run from zone 25"},  // no 3-degree meridian
      {"cgcs2000:gk3:z46", "", "zones run from zone 25"},
      {"cgcs2000:gk6:114", "", "zones run from zone 13"},  // 114 is no 6-degree meridian
      {"cgcs2000:gk3:abc", "", "central meridian"},
      {"wgs84:gk3:114", "", "CGCS2000, Beijing 1954"},
      {"cgcs2000:utm:50n", "", "UTM zones are of WGS 84"},
      {"utm:61n", "", "from 1 to 60"},
      {"utm:50", "", "n or s"},
      {"cgcs2000:tm:114", "", "DATUM:gk3:ZONE"},
  };
  for (const NameCase& c : cases) {
    const std::optional<ShortName> name = ShortCrsName(c.text);
    if (c.definition == nullptr) {
      EXPECT_FALSE(name) << c.text;
      continue;
    }
    ASSERT_TRUE(name) << c.text;
    EXPECT_EQ(c.definition, name->definition) << c.text;
    EXPECT_EQ(c.name, name->name) << c.text;
    EXPECT_NE(std::string::npos, name->error.find(c.error)) << c.text << ": " << name->error;
    EXPECT_EQ(name->definition.empty(), !name->error.empty()) << c.text;
  }
}

// Every zone of every family, by number and by central meridian: the code
// it is given is the one PROJ's database names as the zone, so what the
// report line shows is the zone asked for.
TEST(CrsNames, EachZoneCodeIsTheZoneProjNames) {
  if (!HaveProjections()) GTEST_SKIP() << kNoProjectionSupport;
  struct Family {
    const char* datum;  // as the short name spells it
    int width;
  };
  const Family families[] = {{"cgcs2000", 3}, {"cgcs2000", 6}, {"bj54", 3},
                             {"bj54", 6},     {"xian80", 3},   {"xian80", 6}};
  for (const Family& f : families) {
    const int first = f.width == 3 ? 25 : 13, last = f.width == 3 ? 45 : 23;
    for (int zone = first; zone <= last; ++zone) {
      const int meridian = f.width == 3 ? zone * 3 : zone * 6 - 3;
      for (const std::string& text :
           {std::string(f.datum) + ":gk" + std::to_string(f.width) + ":z" + std::to_string(zone),
            std::string(f.datum) + ":gk" + std::to_string(f.width) + ":" + std::to_string(meridian)}) {
        const std::optional<ShortName> name = ShortCrsName(text);
        ASSERT_TRUE(name && name->error.empty()) << text;
        EXPECT_EQ(0u, name->definition.find("EPSG:")) << text << ": " << name->definition;
        // The code typed is found in the database; the short name is made
        // from the table without it, and says the same.
        const CrsResult found = FindCrs(name->definition);
        ASSERT_TRUE(found.crs) << text << ": " << found.error;
        EXPECT_EQ(name->name, found.crs->shown) << text << " gives " << name->definition;
        EXPECT_FALSE(found.crs->geographic) << text;
        EXPECT_EQ("N, E", found.crs->AxisText()) << text;
        const CrsResult made = FindCrs(text);
        ASSERT_TRUE(made.crs) << text << ": " << made.error;
        EXPECT_EQ(found.crs->shown, made.crs->shown) << text;
        EXPECT_EQ(found.crs->geographic, made.crs->geographic) << text;
        EXPECT_EQ(found.crs->north_first, made.crs->north_first) << text;
        EXPECT_EQ(name->definition, made.crs->definition) << text;
      }
    }
  }
  for (const char* text : {"CGCS2000", "bj54", "xian80", "wgs84", "utm:1n", "utm:60s", "utm:50n"}) {
    const std::optional<ShortName> name = ShortCrsName(text);
    ASSERT_TRUE(name) << text;
    const CrsResult found = FindCrs(name->definition), made = FindCrs(text);
    ASSERT_TRUE(found.crs && made.crs) << text << ": " << found.error << made.error;
    EXPECT_EQ(name->name, found.crs->shown) << text;
    EXPECT_EQ(found.crs->shown, made.crs->shown) << text;
    EXPECT_EQ(found.crs->geographic, made.crs->geographic) << text;
    EXPECT_EQ(found.crs->north_first, made.crs->north_first) << text;
  }
}

// Every short name that names a CRS is one PROJ's database holds, with the
// axis order PROJ gives it.
TEST(CrsNames, ProjKnowsEveryZoneAndItsAxes) {
  if (!HaveProjections()) GTEST_SKIP() << kNoProjectionSupport;
  struct Axes {
    const char* text;
    bool geographic;
    const char* axes;
  };
  const Axes cases[] = {
      {"CGCS2000", true, "lat, lon"},
      {"Beijing 1954", true, "lat, lon"},
      {"xian80", true, "lat, lon"},
      {"+proj=longlat +ellps=GRS80 +type=crs", true, "lon, lat"},
      {"cgcs2000:gk3:75", false, "N, E"},
      {"cgcs2000:gk3:135", false, "N, E"},
      {"cgcs2000:gk3:z25", false, "N, E"},
      {"bj54:gk6:z23", false, "N, E"},
      {"xian80:gk3:z45", false, "N, E"},
      {"EPSG:4547", false, "N, E"},
      {"utm:50n", false, "E, N"},
  };
  for (const Axes& c : cases) {
    const CrsResult found = FindCrs(c.text);
    ASSERT_TRUE(found.crs) << c.text << ": " << found.error;
    EXPECT_EQ(c.geographic, found.crs->geographic) << c.text;
    EXPECT_EQ(c.axes, found.crs->AxisText()) << c.text;
  }
  EXPECT_EQ("CGCS2000 / 3-degree Gauss-Kruger CM 114E", FindCrs("EPSG:4547").crs->shown);
  for (const char* wrong : {"EPSG:999999", "no such crs", "+proj=pipeline +step +proj=unitconvert",
                            "cgcs2000:gk3:z46"}) {
    const CrsResult found = FindCrs(wrong);
    EXPECT_FALSE(found.crs) << wrong;
    EXPECT_EQ(0u, found.error.find(wrong)) << found.error;
    EXPECT_EQ(std::string::npos, found.error.find('\n')) << found.error;
  }
}

TEST(CrsNames, ABuildWithoutProjRefusesInOneLine) {
  if (HaveProjections()) GTEST_SKIP() << "this build has PROJ";
  const CrsResult found = FindCrs("CGCS2000");
  EXPECT_FALSE(found.crs);
  EXPECT_EQ("this build has no projection support", found.error);
}

}  // namespace
}  // namespace raf::geo
