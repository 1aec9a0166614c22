// Projections equal PROJ's own cs2cs (Debian's proj-bin) to 0.1 mm on
// points across the zones and datums; skipped where cs2cs is absent.
#include "geodesy/projection.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "geodesy/crs_names.h"
#include "tests/platform/temp_folder.h"

namespace raf::geo {
namespace {

Crs MustFind(const std::string& text) {
  CrsResult found = FindCrs(text);
  EXPECT_TRUE(found.crs) << text << ": " << found.error;
  return found.crs ? *found.crs : Crs();
}

bool HaveCs2cs() { return std::system("cs2cs >/dev/null 2>&1 </dev/null") == 0 ||
                          std::system("command -v cs2cs >/dev/null 2>&1") == 0; }

struct Pair {
  std::string from, to;
  double lat0, lat1, lon0, lon1;  // the area of the points, degrees (geographic from)
  // For a projected from: the points are made in from's geographic CRS
  // and projected into it first (by cs2cs too).
};

// cs2cs's output for the lines given (axes in each CRS's own order).
std::vector<std::pair<double, double>> Cs2cs(const std::string& from, const std::string& to,
                                             const std::string& input, bool geographic_out) {
  raftest::TempFolder dir;
  const std::string in = dir.File("in.txt"), out = dir.File("out.txt");
  std::ofstream(in) << input;
  const std::string command = std::string("cs2cs -f ") + (geographic_out ? "%.11f" : "%.6f") +
                              " '" + from + "' '" + to + "' < '" + in + "' > '" + out + "'";
  EXPECT_EQ(0, std::system(command.c_str())) << command;
  std::ifstream read(out);
  std::vector<std::pair<double, double>> points;
  std::string line;
  while (std::getline(read, line)) {
    std::istringstream fields(line);
    double a = 0, b = 0;
    fields >> a >> b;
    if (!fields) a = b = NAN;
    points.emplace_back(a, b);
  }
  return points;
}

TEST(Projection, EqualsCs2csAcrossZonesAndDatums) {
  if (!HaveProjections()) GTEST_SKIP() << kNoProjectionSupport;
  if (!HaveCs2cs()) GTEST_SKIP() << "cs2cs (proj-bin) is not installed";
  std::vector<Pair> pairs;
  // Every CGCS2000 3-degree zone by its meridian, and by zone number with
  // the prefix; the 6-degree zones; Beijing 1954 and Xi'an 1980; UTM.
  for (int cm = 75; cm <= 135; cm += 6) {
    pairs.push_back({"CGCS2000", "cgcs2000:gk3:" + std::to_string(cm), 18, 53, cm - 1.5, cm + 1.5});
  }
  for (int zone = 26; zone <= 44; zone += 6) {
    pairs.push_back({"CGCS2000", "cgcs2000:gk3:z" + std::to_string(zone), 18, 53, zone * 3 - 1.5,
                     zone * 3 + 1.5});
  }
  for (int zone = 13; zone <= 23; zone += 5) {
    pairs.push_back({"CGCS2000", "cgcs2000:gk6:z" + std::to_string(zone), 18, 53, zone * 6 - 6,
                     zone * 6});
  }
  pairs.push_back({"Beijing 1954", "bj54:gk3:117", 30, 42, 115.5, 118.5});
  pairs.push_back({"Beijing 1954", "bj54:gk6:z20", 30, 42, 114, 120});
  pairs.push_back({"Xi'an 1980", "xian80:gk3:108", 25, 40, 106.5, 109.5});
  pairs.push_back({"Xi'an 1980", "xian80:gk6:z19", 25, 40, 108, 114});
  pairs.push_back({"WGS 84", "utm:50n", 0, 60, 114, 120});
  pairs.push_back({"WGS 84", "CGCS2000", 20, 50, 100, 120});  // between datums, geographic
  // The inverse and zone to zone.
  pairs.push_back({"cgcs2000:gk3:114", "CGCS2000", 20, 50, 112.5, 115.5});
  pairs.push_back({"cgcs2000:gk3:114", "cgcs2000:gk3:117", 20, 50, 114.5, 116.5});
  pairs.push_back({"EPSG:4547", "EPSG:4326", 20, 50, 112.5, 115.5});
  pairs.push_back({"xian80:gk3:108", "Xi'an 1980", 25, 40, 106.5, 109.5});
  constexpr int kPerPair = 400;  // 28 pairs: over 10000 points
  unsigned long long seed = 12345;
  auto uniform = [&seed](double a, double b) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return a + (b - a) * static_cast<double>(seed >> 11) / 9007199254740992.0;
  };
  int compared = 0;
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.from + " -> " + pair.to);
    const Crs from = MustFind(pair.from), to = MustFind(pair.to);
    Projection::Made made = Projection::Between(from, to);
    ASSERT_TRUE(made.projection) << made.error;
    // The points in from: latitude and longitude, or projected from them
    // by cs2cs from from's own geographic CRS (CGCS2000 or Xi'an 1980 here).
    std::string input;
    std::vector<std::pair<double, double>> in;
    for (int i = 0; i < kPerPair; ++i) {
      in.emplace_back(uniform(pair.lat0, pair.lat1), uniform(pair.lon0, pair.lon1));
    }
    if (!from.geographic) {
      std::string degrees;
      for (auto [lat, lon] : in) degrees += std::to_string(lat) + " " + std::to_string(lon) + "\n";
      const std::string base = pair.from.rfind("xian80", 0) == 0 ? "EPSG:4610" : "EPSG:4490";
      in = Cs2cs(base, from.definition, degrees, false);  // N, E (both in N-first order)
    }
    for (auto [a, b] : in) {
      char line[80];
      std::snprintf(line, sizeof line, "%.11f %.11f\n", from.north_first ? a : b,
                    from.north_first ? b : a);
      input += line;
    }
    const std::vector<std::pair<double, double>> expected =
        Cs2cs(from.definition, to.definition, input, to.geographic);
    ASSERT_EQ(in.size(), expected.size());
    // 0.1 mm, as degrees where the result is latitude and longitude.
    const double tolerance = to.geographic ? 1e-4 / 111000 : 1e-4;
    for (size_t i = 0; i < in.size(); ++i) {
      const Projection::Result got = made.projection->Forward({in[i].first, in[i].second});
      ASSERT_TRUE(got.point) << got.why;
      const double north = to.north_first ? expected[i].first : expected[i].second;
      const double east = to.north_first ? expected[i].second : expected[i].first;
      ASSERT_NEAR(north, got.point->north, tolerance) << i;
      ASSERT_NEAR(east, got.point->east, tolerance) << i;
      ++compared;
    }
  }
  EXPECT_GE(compared, 10000);
}

// A point that does not project says why; the projection goes on with the
// next.
TEST(Projection, APointThatDoesNotProjectSaysWhy) {
  if (!HaveProjections()) GTEST_SKIP() << kNoProjectionSupport;
  Projection::Made made = Projection::Between(MustFind("CGCS2000"), MustFind("cgcs2000:gk3:114"));
  ASSERT_TRUE(made.projection) << made.error;
  const Projection::Result bad = made.projection->Forward({95, 114});
  EXPECT_FALSE(bad.point);
  EXPECT_FALSE(bad.why.empty());
  const Projection::Result good = made.projection->Forward({30.5, 114.3});
  ASSERT_TRUE(good.point) << good.why;
  // cs2cs EPSG:4490 EPSG:4547: 3375580.000 528799.742
  EXPECT_NEAR(3375580.000, good.point->north, 5e-4);
  EXPECT_NEAR(528799.742, good.point->east, 5e-4);
}

// CRSs found once in the process are made into projections on several
// threads at the same time, each in a context of its own, and found again
// beside them: every projection gives what one thread alone gives.
TEST(Projection, ProjectionsOfTheSameCrssRunOnThreadsAtOnce) {
  if (!HaveProjections()) GTEST_SKIP() << kNoProjectionSupport;
  const Crs from = MustFind("CGCS2000"), to = MustFind("cgcs2000:gk3:114");
  std::vector<std::optional<Projection::Point>> got(6);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < got.size(); ++t) {
    threads.emplace_back([&, t] {
      const Crs again = t % 2 == 0 ? to : *FindCrs("cgcs2000:gk3:114").crs;
      Projection::Made made = Projection::Between(from, again);
      if (made.projection) got[t] = made.projection->Forward({30.5, 114.3}).point;
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::optional<Projection::Point>& point : got) {
    ASSERT_TRUE(point);
    // cs2cs EPSG:4490 EPSG:4547: 3375580.000 528799.742
    EXPECT_NEAR(3375580.000, point->north, 5e-4);
    EXPECT_NEAR(528799.742, point->east, 5e-4);
  }
}

TEST(Projection, TheReportLineNamesTheAxesAndTheCrs) {
  if (!HaveProjections()) GTEST_SKIP() << kNoProjectionSupport;
  EXPECT_EQ("read lat, lon in China Geodetic Coordinate System 2000; wrote N, E in CGCS2000 / "
            "3-degree Gauss-Kruger CM 114E",
            ReportLine(MustFind("CGCS2000"), MustFind("CGCS2000 / 3-degree GK CM 114E")));
  EXPECT_EQ("read N, E in CGCS2000 / 3-degree Gauss-Kruger zone 38; wrote E, N in WGS 84 / UTM zone 50N",
            ReportLine(MustFind("cgcs2000:gk3:z38"), MustFind("utm:50n")));
}

// Between two short names of one datum the projection is made from the
// zones' PROJ strings, without PROJ's database: it gives what the
// database's operation between the same CRSs' EPSG codes gives, says the
// same report line, and works where there is no proj.db at all.

// The EPSG code a short name stands for, typed: found in the database.
std::string Code(const std::string& text) {
  const std::optional<ShortName> name = ShortCrsName(text);
  EXPECT_TRUE(name && name->error.empty() && name->definition.rfind("EPSG:", 0) == 0) << text;
  return name ? name->definition : std::string();
}

std::unique_ptr<Projection> MustMake(const Crs& from, const Crs& to) {
  Projection::Made made = Projection::Between(from, to);
  EXPECT_TRUE(made.projection) << from.given << " -> " << to.given << ": " << made.error;
  return std::move(made.projection);
}

struct Zone {
  std::string geographic, zone;  // short names of one datum
  double meridian, half_width;   // the zone's central meridian and half its width, degrees
  double lat0, lat1;             // the latitudes the grid of points spans
};

std::vector<Zone> EveryFamily() {
  std::vector<Zone> zones;
  for (const char* datum : {"cgcs2000", "bj54", "xian80"}) {
    const std::string d = datum;
    for (int cm : {75, 114, 135}) zones.push_back({d, d + ":gk3:" + std::to_string(cm), 1.0 * cm, 1.5, 18, 53});
    for (int z : {25, 38, 45}) zones.push_back({d, d + ":gk3:z" + std::to_string(z), 3.0 * z, 1.5, 18, 53});
    for (int cm : {75, 117, 135}) zones.push_back({d, d + ":gk6:" + std::to_string(cm), 1.0 * cm, 3, 18, 53});
    for (int z : {13, 20, 23}) zones.push_back({d, d + ":gk6:z" + std::to_string(z), 6.0 * z - 3, 3, 18, 53});
  }
  zones.push_back({"CGCS2000", "CGCS2000 / 3-degree GK CM 114E", 114, 1.5, 18, 53});
  zones.push_back({"Xi'an 1980", "Xi'an 1980 / Gauss-Kruger zone 20", 117, 3, 18, 53});
  zones.push_back({"Beijing 1954", "Beijing 1954 / 3-degree Gauss-Kruger CM 120E", 120, 1.5, 18, 53});
  zones.push_back({"WGS 84", "utm:1n", -177, 3, 0, 84});
  zones.push_back({"wgs84", "utm:50n", 117, 3, 0, 84});
  zones.push_back({"WGS 84", "wgs84:utm:60s", 177, 3, -80, 0});
  zones.push_back({"WGS 84", "utm:50s", 117, 3, -80, 0});
  zones.push_back({"WGS 84", "WGS 84 / UTM zone 33N", 15, 3, 0, 84});
  return zones;
}

// For each family of zones, its geographic CRS to the zone and back by the
// short names, against the same CRSs' EPSG codes through the database, on
// an 11 x 11 grid across the zone: N and E to 1e-6 m, latitude and
// longitude to 1e-11 degrees (some 1e-6 m); the report lines equal.
TEST(SameDatum, EveryFamilyProjectsAsTheDatabasesOperation) {
  if (!HaveProjections()) GTEST_SKIP() << kNoProjectionSupport;
  for (const Zone& z : EveryFamily()) {
    SCOPED_TRACE(z.geographic + " <-> " + z.zone);
    const Crs geographic = MustFind(z.geographic), zone = MustFind(z.zone);
    const Crs geographic_code = MustFind(Code(z.geographic)), zone_code = MustFind(Code(z.zone));
    EXPECT_EQ(ReportLine(geographic_code, zone_code), ReportLine(geographic, zone));
    EXPECT_EQ(ReportLine(zone_code, geographic_code), ReportLine(zone, geographic));
    const auto forward = MustMake(geographic, zone), forward_code = MustMake(geographic_code, zone_code);
    const auto inverse = MustMake(zone, geographic), inverse_code = MustMake(zone_code, geographic_code);
    ASSERT_TRUE(forward && forward_code && inverse && inverse_code);
    for (int i = 0; i <= 10; ++i) {
      for (int j = 0; j <= 10; ++j) {
        const Projection::Point in{z.lat0 + (z.lat1 - z.lat0) * i / 10,
                                   z.meridian - z.half_width + 2 * z.half_width * j / 10};
        const Projection::Result got = forward->Forward(in), want = forward_code->Forward(in);
        ASSERT_TRUE(got.point && want.point) << in.north << ", " << in.east << ": " << got.why << want.why;
        EXPECT_NEAR(want.point->north, got.point->north, 1e-6) << in.north << ", " << in.east;
        EXPECT_NEAR(want.point->east, got.point->east, 1e-6) << in.north << ", " << in.east;
        const Projection::Result back = inverse->Forward(*want.point);
        const Projection::Result back_code = inverse_code->Forward(*want.point);
        ASSERT_TRUE(back.point && back_code.point) << back.why << back_code.why;
        EXPECT_NEAR(back_code.point->north, back.point->north, 1e-11);
        EXPECT_NEAR(back_code.point->east, back.point->east, 1e-11);
        EXPECT_NEAR(in.north, back.point->north, 1e-9);
        EXPECT_NEAR(in.east, back.point->east, 1e-9);
      }
    }
  }
}

// Zone to zone of one datum: the inverse of one projection and the other,
// as the database's operation between their codes.
TEST(SameDatum, ZoneToZoneOfOneDatumAsTheDatabasesOperation) {
  if (!HaveProjections()) GTEST_SKIP() << kNoProjectionSupport;
  struct Pair {
    const char *geographic, *from, *to;
    double meridian;  // from's
  };
  const Pair pairs[] = {{"cgcs2000", "cgcs2000:gk3:114", "cgcs2000:gk3:z39", 114},
                        {"bj54", "bj54:gk6:117", "bj54:gk3:117", 117},
                        {"xian80", "xian80:gk6:z19", "xian80:gk3:111", 111},
                        {"wgs84", "utm:50n", "utm:51n", 117}};
  for (const Pair& p : pairs) {
    SCOPED_TRACE(std::string(p.from) + " -> " + p.to);
    const Crs from = MustFind(p.from), to = MustFind(p.to);
    const Crs from_code = MustFind(Code(p.from)), to_code = MustFind(Code(p.to));
    EXPECT_EQ(ReportLine(from_code, to_code), ReportLine(from, to));
    const auto fast = MustMake(from, to), slow = MustMake(from_code, to_code);
    const auto into_from = MustMake(MustFind(p.geographic), from);
    ASSERT_TRUE(fast && slow && into_from);
    for (double lat = 20; lat <= 50; lat += 5) {
      for (double dlon = -1.4; dlon <= 1.41; dlon += 0.7) {
        const Projection::Result in = into_from->Forward({lat, p.meridian + dlon});
        ASSERT_TRUE(in.point) << in.why;
        const Projection::Result got = fast->Forward(*in.point), want = slow->Forward(*in.point);
        ASSERT_TRUE(got.point && want.point) << got.why << want.why;
        EXPECT_NEAR(want.point->north, got.point->north, 1e-6);
        EXPECT_NEAR(want.point->east, got.point->east, 1e-6);
      }
    }
  }
}

#ifndef _WIN32
// With PROJ_DATA naming an empty folder there is no proj.db: short names
// of one datum still project, both ways, while a code typed is refused in
// one line.
TEST(SameDatum, ShortNamesOfOneDatumNeedNoDatabase) {
  if (!HaveProjections()) GTEST_SKIP() << kNoProjectionSupport;
  raftest::TempFolder empty;
  setenv("PROJ_DATA", empty.path().string().c_str(), 1);
  const Crs geographic = MustFind("CGCS2000"), zone = MustFind("cgcs2000:gk3:114");
  EXPECT_EQ("read lat, lon in China Geodetic Coordinate System 2000; wrote N, E in CGCS2000 / "
            "3-degree Gauss-Kruger CM 114E",
            ReportLine(geographic, zone));
  const auto forward = MustMake(geographic, zone), inverse = MustMake(zone, geographic);
  ASSERT_TRUE(forward && inverse);
  // cs2cs -f %.6f EPSG:4490 EPSG:4547: 3375580.000222 528799.742479
  const Projection::Result got = forward->Forward({30.5, 114.3});
  ASSERT_TRUE(got.point) << got.why;
  EXPECT_NEAR(3375580.000222, got.point->north, 1e-6);
  EXPECT_NEAR(528799.742479, got.point->east, 1e-6);
  const Projection::Result back = inverse->Forward(*got.point);
  ASSERT_TRUE(back.point) << back.why;
  EXPECT_NEAR(30.5, back.point->north, 1e-11);
  EXPECT_NEAR(114.3, back.point->east, 1e-11);
  // WGS 84 and UTM, E before N.
  const auto utm = MustMake(MustFind("wgs84"), MustFind("utm:50n"));
  ASSERT_TRUE(utm);
  EXPECT_TRUE(utm->Forward({30.5, 114.3}).point);

  const CrsResult typed = FindCrs("EPSG:4547");
  EXPECT_FALSE(typed.crs);
  EXPECT_EQ("EPSG:4547: PROJ's database proj.db is not found (beside the program, or in the folder "
            "PROJ_DATA names)",
            typed.error);
  unsetenv("PROJ_DATA");
}

// Whether the process holds the file at path open (its descriptors in
// /proc/self/fd).
bool HoldsOpen(const std::filesystem::path& path) {
  std::error_code error;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    std::error_code unreadable;
    if (std::filesystem::read_symlink(fd.path(), unreadable) == path) return true;
  }
  return false;
}

// With a proj.db there (a copy of proj-data's in a folder of the test's
// own, which nothing else in the process opens), short names of one datum
// leave it closed, while a projection between the same CRSs' codes, typed,
// holds it open as long as it lives.
TEST(SameDatum, ShortNamesOfOneDatumLeaveTheDatabaseClosed) {
  if (!HaveProjections()) GTEST_SKIP() << kNoProjectionSupport;
  const char* old = std::getenv("PROJ_DATA");
  const std::filesystem::path installed =
      std::filesystem::path(old != nullptr ? old : "/usr/share/proj") / "proj.db";
  if (!std::filesystem::exists(installed)) GTEST_SKIP() << installed << " is not there";
  const std::string kept = old != nullptr ? old : "";
  raftest::TempFolder data;
  const std::filesystem::path copy = data.path() / "proj.db";
  std::filesystem::copy_file(installed, copy);
  setenv("PROJ_DATA", data.path().string().c_str(), 1);
  const auto fast = MustMake(MustFind("CGCS2000"), MustFind("cgcs2000:gk3:114"));
  ASSERT_TRUE(fast);
  EXPECT_TRUE(fast->Forward({30.5, 114.3}).point);
  EXPECT_FALSE(HoldsOpen(copy));
  const auto slow = MustMake(MustFind("EPSG:4490"), MustFind("EPSG:4547"));
  ASSERT_TRUE(slow);
  EXPECT_TRUE(HoldsOpen(copy));
  if (old != nullptr) {
    setenv("PROJ_DATA", kept.c_str(), 1);
  } else {
    unsetenv("PROJ_DATA");
  }
}
#endif

}  // namespace
}  // namespace raf::geo
