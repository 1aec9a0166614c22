// --from CRS --to CRS on import, convert and export, and the map files
// (geojson, kml). Expected N and E are PROJ's cs2cs (EPSG:4490 to EPSG:4547
// and EPSG:4548, EPSG:4547 to EPSG:4326).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>

#include "geodesy/projection.h"
#include "tests/cli/cli_fixture.h"

namespace raftest {
namespace {

class ProjectionTest : public CardTest {
 protected:
  void SetUp() override {
    if (!raf::geo::HaveProjections()) GTEST_SKIP() << raf::geo::kNoProjectionSupport;
    CardTest::SetUp();
    ASSERT_EQ(0, Run({"job-new", "J1"}).code);
  }
  std::string JobCsv() {
    const RafRun run = Run({"export", "J1", "csv", "-"});
    EXPECT_EQ(0, run.code) << run.err;
    return run.out;
  }
};

// A GNSS list of latitudes and longitudes becomes N and E of a CGCS2000
// 3-degree zone on the card, in one command; the DMS row reads as such.
TEST_F(ProjectionTest, ImportProjectsALatitudeListIntoACgcs2000Zone) {
  const std::string in =
      WriteInput("gnss.csv", "Name,Lat,Lon,H\r\nG1,30.5,114.3,20.5\r\nG2,30:30:36.5,114:18:05,21\r\n");
  const RafRun run =
      Run({"import", "J1", "auto", in, "--from", "CGCS2000", "--to", "CGCS2000 / 3-degree GK CM 114E"});
  ASSERT_EQ(0, run.code) << run.err;
  EXPECT_EQ("2\n", run.out);
  EXPECT_NE(std::string::npos,
            run.err.find("read lat, lon in China Geodetic Coordinate System 2000; wrote N, E in "
                         "CGCS2000 / 3-degree Gauss-Kruger CM 114E"))
      << run.err;
  EXPECT_EQ("\"G1\",\"3375580.000\",\"528799.742\",\"20.500\"\r\n"
            "\"G2\",\"3376704.370\",\"528930.074\",\"21.000\"\r\n",
            JobCsv());
}

// Without --from the same file is refused as today: no silent projection.
TEST_F(ProjectionTest, WithoutFromTheLatitudeListIsStillRefused) {
  const std::string in = WriteInput("gnss.csv", "Name,Lat,Lon,H\r\nG1,30.5,114.3,20.5\r\n");
  const std::string before = Bytes();
  const RafRun run = Run({"import", "J1", "auto", in});
  EXPECT_EQ(1, run.code);
  EXPECT_EQ(before, Bytes());
}

TEST_F(ProjectionTest, WhatCannotBeProjectedIsRefusedAndTheCardKept) {
  const std::string good = WriteInput("good.csv", "G1,30.5,114.3,1\n");
  const std::string far = WriteInput("far.csv", "G1,30.5,114.3,1\nG2,95.5,114.3,1\n");
  const std::string grid = WriteInput("grid.csv", "P1,3375580,528799.742,1\n");
  ExpectRefusals({
      {{"import", "J1", "auto", good, "--from", "CGCS2000"}, 2, "--from and --to go together"},
      {{"import", "J1", "auto", good, "--to", "EPSG:4547"}, 2, "--from and --to go together"},
      {{"import", "J1", "auto", good, "--from", "nowhere", "--to", "EPSG:4547"}, 2,
       "--from nowhere: no CRS PROJ knows"},
      {{"import", "J1", "auto", good, "--from", "CGCS2000", "--to", "cgcs2000:gk3:115"}, 2,
       "3-degree Gauss-Kruger zones run from zone 25"},
      {{"import", "J1", "auto", good, "--from", "EPSG:4547", "--to", "CGCS2000"}, 2,
       "--to CGCS2000 is geographic"},
      {{"import", "J1", "csv", good, "--from", "CGCS2000", "--to", "EPSG:4547"}, 2,
       "its format is auto, without --columns"},
      {{"import", "J1", "auto", far, "--from", "CGCS2000", "--to", "EPSG:4547"}, 1,
       "far.csv: line 2: lat 95.5, lon 114.3 lie outside the earth's degrees; nothing stored"},
      {{"import", "J1", "auto", grid, "--from", "EPSG:4547", "--to", "+proj=longlat +type=crs"}, 2,
       "is geographic"},
      {{"export", "J1", "csv", "-", "--from", "CGCS2000", "--to", "EPSG:4547"}, 2,
       "--from CGCS2000 is geographic; the card's points are N and E"},
      {{"export", "J1", "geojson", "-"}, 2, "geojson and kml need --from CRS"},
      {{"export", "J1", "kml", "-", "--from", "EPSG:4547", "--to", "EPSG:4548"}, 2,
       "--to EPSG:4548 is projected"},
  });
  // An E with its zone number (38528799.742) has 12 characters: the card
  // refuses it as out of range, a written file refuses it rather than cut
  // its millimetres.
  const RafRun prefixed =
      Run({"import", "J1", "auto", good, "--from", "CGCS2000", "--to", "cgcs2000:gk3:z38"});
  EXPECT_EQ(1, prefixed.code);
  EXPECT_NE(std::string::npos, prefixed.err.find("38528799.742")) << prefixed.err;
  const RafRun written =
      Raf({"convert", "auto", good, "csv", "-", "--from", "CGCS2000", "--to", "cgcs2000:gk3:z38"});
  EXPECT_EQ(1, written.code);
  EXPECT_EQ("", written.out);
  EXPECT_NE(std::string::npos, written.err.find("E 38528799.742 has more than 11 characters"))
      << written.err;
  ASSERT_EQ(0, Run({"point", "J1", "Q1", "3375580", "528799.742"}).code);
  const RafRun exported =
      Run({"export", "J1", "csv", "-", "--from", "EPSG:4547", "--to", "cgcs2000:gk3:z38"});
  EXPECT_EQ(1, exported.code);
  EXPECT_EQ("", exported.out);
  EXPECT_NE(std::string::npos, exported.err.find("point Q1: E 38528799.742 has more than"))
      << exported.err;
  ASSERT_EQ(0, Run({"job-del", "J1"}).code);
  ASSERT_EQ(0, Run({"job-new", "J1"}).code);
  // --skip-bad stores the rows that project and names the others.
  const RafRun skipped =
      Run({"import", "J1", "auto", far, "--from", "CGCS2000", "--to", "EPSG:4547", "--skip-bad"});
  EXPECT_EQ(0, skipped.code) << skipped.err;
  EXPECT_EQ("1\n", skipped.out);
  EXPECT_NE(std::string::npos, skipped.err.find("skipped lines 2")) << skipped.err;
}

// Export and convert project on the way out: the card keeps its points as
// they were stored, byte for byte.
TEST_F(ProjectionTest, ExportAndConvertProjectOnTheWayOutOnly) {
  ASSERT_EQ(0, Run({"point", "J1", "P1", "3375580", "528799.742", "4.5"}).code);
  const std::string before = Bytes();
  const RafRun run = Run({"export", "J1", "csv", "-", "--from", "EPSG:4547", "--to", "cgcs2000:gk3:117"});
  ASSERT_EQ(0, run.code) << run.err;
  EXPECT_EQ("\"P1\",\"3378643.366\",\"240756.038\",\"4.500\"\r\n", run.out);
  EXPECT_NE(std::string::npos, run.err.find("wrote N, E in CGCS2000 / 3-degree Gauss-Kruger CM 117E"));
  EXPECT_EQ(before, Bytes());
  EXPECT_EQ("\"P1\",\"3375580.000\",\"528799.742\",\"4.500\"\r\n", JobCsv());

  const std::string in = WriteInput("in.csv", "P1,3375580,528799.742,4.5\r\n");
  const RafRun converted =
      Raf({"convert", "csv", in, "csv", "-", "--from", "EPSG:4547", "--to", "EPSG:4548"});
  ASSERT_EQ(0, converted.code) << converted.err;
  // Z goes through as its text stood.
  EXPECT_EQ("\"P1\",\"3378643.366\",\"240756.038\",\"4.5\"\r\n", converted.out);
}

// A map file: RFC 7946 GeoJSON and KML 2.2, longitude before latitude,
// name and code kept, Z kept.
TEST_F(ProjectionTest, MapFilesHoldLongitudeAndLatitude) {
  ASSERT_EQ(0, Run({"point", "J1", "S1", "3452810.25", "512633.48", "4.215"}).code);
  ASSERT_EQ(0, Run({"point", "J1", "T2", "3452810.25", "512633.48", "0"}).code);
  const RafRun json = Run({"export", "J1", "geojson", "-", "--from", "EPSG:4547"});
  ASSERT_EQ(0, json.code) << json.err;
  EXPECT_EQ("{\"type\":\"FeatureCollection\",\"features\":[\n"
            "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":"
            "[114.132554907,31.196880390,4.215]},\"properties\":{\"name\":\"S1\",\"code\":\"\"}},\n"
            "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":"
            "[114.132554907,31.196880390,0.000]},\"properties\":{\"name\":\"T2\",\"code\":\"\"}}\n"
            "]}\n",
            json.out);
  EXPECT_NE(std::string::npos, json.err.find("wrote lon, lat in WGS 84")) << json.err;
  const RafRun kml = Run({"export", "J1", "kml", "-", "--from", "cgcs2000:gk3:114", "--to", "CGCS2000"});
  ASSERT_EQ(0, kml.code) << kml.err;
  EXPECT_EQ(0u, kml.out.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n"
                             "<Placemark><name>S1</name><Point><coordinates>114.132554907,"
                             "31.196880390,4.215</coordinates></Point></Placemark>\n"
                             "<Placemark><name>T2</name>"))
      << kml.out;
}

// GDAL reads both files back (ogrinfo, Debian's gdal-bin): every point, its
// name and where it lies.
TEST_F(ProjectionTest, OgrinfoReadsTheMapFilesBack) {
  if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
  }
  const std::string demo = dir_.File("DEMO.RAF");
  ASSERT_EQ(0, Raf({"create", demo, "--demo"}).code);
  for (const char* format : {"geojson", "kml"}) {
    SCOPED_TRACE(format);
    const std::string out = dir_.File(std::string("road.") + format);
    const RafRun run = Raf({"export", demo, "road01", format, out, "--from", "EPSG:4547"});
    ASSERT_EQ(0, run.code) << run.err;
    const std::string listing = dir_.File(std::string(format) + ".txt");
    ASSERT_EQ(0, std::system(("ogrinfo -ro -al '" + out + "' > '" + listing + "' 2>&1").c_str()));
    const std::string text = ReadWholeFile(listing);
    EXPECT_NE(std::string::npos, text.find("Feature Count: 9")) << text;
    EXPECT_NE(std::string::npos, text.find("POINT Z (114.132554907 31.19688039 4.215)")) << text;
    const std::regex name(std::string(format) == "kml" ? "Name \\(String\\) = P1" : "name \\(String\\) = P1");
    EXPECT_TRUE(std::regex_search(text, name)) << text;
    if (std::string(format) == "geojson") {
      EXPECT_NE(std::string::npos, text.find("code (String) = ROAD")) << text;
    }
  }
}

#ifndef _WIN32
// PROJ without its database says so in one line (PROJ_DATA naming an empty
// folder here; on Windows proj.db ships beside raf.exe).
TEST_F(ProjectionTest, AMissingProjDatabaseIsSaidInOneLine) {
  const char* old = std::getenv("PROJ_DATA");
  const std::string kept = old != nullptr ? old : "";
  setenv("PROJ_DATA", dir_.File("no-proj-data").c_str(), 1);
  const std::string in = WriteInput("gnss.csv", "G1,30.5,114.3,1\n");
  const RafRun run = RunUntouched({"import", "J1", "auto", in, "--from", "CGCS2000", "--to", "EPSG:4547"});
  if (old != nullptr) {
    setenv("PROJ_DATA", kept.c_str(), 1);
  } else {
    unsetenv("PROJ_DATA");
  }
  ExpectRefusal(run, {{}, 2, "--to EPSG:4547: PROJ's database proj.db is not found"});
}
#endif

// A build without PROJ keeps every command and refuses --from and --to in
// one line, the card untouched.
class NoProjectionTest : public CardTest {
 protected:
  void SetUp() override {
    if (raf::geo::HaveProjections()) GTEST_SKIP() << "this build has PROJ";
    CardTest::SetUp();
    ASSERT_EQ(0, Run({"job-new", "J1"}).code);
  }
};

TEST_F(NoProjectionTest, FromAndToAreRefusedInOneLine) {
  const std::string in = WriteInput("gnss.csv", "G1,30.5,114.3,1\n");
  ExpectRefusals({
      {{"import", "J1", "auto", in, "--from", "CGCS2000", "--to", "EPSG:4547"}, 2,
       "this build has no projection support"},
      {{"export", "J1", "geojson", "-", "--from", "EPSG:4547"}, 2,
       "this build has no projection support"},
  });
}

}  // namespace
}  // namespace raftest
