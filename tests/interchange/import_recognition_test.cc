// What auto makes of files that are no plane point list, or that two
// readings fit: each fixture a few lines of a real kind of file (a
// longitude/latitude list, a Web-Mercator export, a point cloud, a CASS file
// with long names, image control points, raw observations), each stating
// the refusal's line and reason, or what is read. The explicit formats read
// the same files exactly as before.
#include "interchange/import_file.h"

#include "cli/exchange_reasons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/column_evidence.h"
#include "interchange/split_file_lines.h"

namespace raf {
namespace {

// 纬度 经度 点编号 属性值 度分秒 水平角 竖直角 斜距 基坑底标高0 ° ′ ″, code page 936.
const std::string kLatitude = "\xCE\xB3\xB6\xC8";
const std::string kLongitude = "\xBE\xAD\xB6\xC8";
const std::string kPointNumber = "\xB5\xE3\xB1\xE0\xBA\xC5";
const std::string kAttribute = "\xCA\xF4\xD0\xD4\xD6\xB5";
const std::string kDms = "\xB6\xC8\xB7\xD6\xC3\xEB";
const std::string kHorizontalAngle = "\xCB\xAE\xC6\xBD\xBD\xC7";
const std::string kVerticalAngle = "\xCA\xFA\xD6\xB1\xBD\xC7";
const std::string kSlopeDistance = "\xD0\xB1\xBE\xE0";
const std::string kPitFloor0 = "\xBB\xF9\xBF\xD3\xB5\xD7\xB1\xEA\xB8\xDF\x30";  // 11 bytes
const std::string kPitFloor1 = "\xBB\xF9\xBF\xD3\xB5\xD7\xB1\xEA\xB8\xDF\x31";
const std::string kDegree = "\xA1\xE3", kMinute = "\xA1\xE4", kSecond = "\xA1\xE5";

ImportReading Auto(const std::string& bytes, const char* columns = nullptr) {
  ImportRequest request;
  if (columns != nullptr) request.columns = ParseColumnList(columns).list;
  return ReadImportText(bytes, request);
}

ImportReading Given(const std::string& bytes, ExchangeFormat format,
                    const char* columns = nullptr) {
  ImportRequest request;
  request.format = format;
  if (columns != nullptr) request.columns = ParseColumnList(columns).list;
  return ReadImportText(bytes, request);
}

std::vector<std::string> Points(const std::vector<ImportRow>& rows) {
  std::vector<std::string> points;
  for (const ImportRow& row : rows) {
    if (!row.refused()) points.push_back(row.point.name + " " + row.point.n + " " + row.point.e);
  }
  return points;
}

struct Refusal {
  const char* what;
  std::string bytes;
  const char* columns;
  ReadFault fault;
  int line;
  int column, column2;  // kGeographic, kObservations
  std::string words;    // a part of raf's words for it
};

void ExpectRefusal(const Refusal& c, const ImportReading& reading) {
  SCOPED_TRACE(c.what);
  EXPECT_EQ(reading.status, ImportStatus::kNoFormat);
  EXPECT_EQ(reading.reason.fault, c.fault);
  EXPECT_EQ(reading.reason.line, c.line);
  if (c.fault == ReadFault::kGeographic || c.fault == ReadFault::kObservations) {
    EXPECT_EQ(reading.reason.column, c.column);
    EXPECT_EQ(reading.reason.column2, c.column2);
  }
  const std::string text = rafcli::ReadingText(reading);
  EXPECT_NE(text.find(c.words), std::string::npos) << text;
}

TEST(AutoRefuses, LongitudeAndLatitudeNamingTheLineAndColumns) {
  const std::string kProject =
      "which cannot be stored as N and E: project them to plane coordinates first";
  const Refusal cases[] = {
      {"a head after #, 点编号,纬度,经度,属性值",
       "#" + kPointNumber + "," + kLatitude + "," + kLongitude + "," + kAttribute +
           "\r\n1,25.60603611,113.12345678,a\r\n2,25.60613611,113.12355678,b\r\n",
       nullptr, ReadFault::kGeographic, 1, 2, 3,
       "line 1: columns 2 and 3 hold latitude and longitude (as the head line names them), " +
           kProject},
      {"Lat,Lon as a head, short values", "Name,Lat,Lon,Height\r\nP1,25.6,113.1,12\r\n", nullptr,
       ReadFault::kGeographic, 1, 2, 3, "(as the head line names them)"},
      {"B and L side by side", "Name,B,L,H\r\nP1,25.6,113.1,12\r\n", nullptr,
       ReadFault::kGeographic, 1, 2, 3, "columns 2 and 3"},
      {"decimal degrees without a head",
       "P1,25.60603611,113.12345678,12.3\r\nP2,25.60613611,113.12355678,12.4\r\n", nullptr,
       ReadFault::kGeographic, 1, 2, 3, "(decimal degrees), " + kProject},
      {"decimal degrees, negative, tab list, below a title",
       "survey\r\nP1\t-33.8567844\t151.2152967\t5\r\nP2\t-33.8568844\t151.2153967\t5\r\n",
       nullptr, ReadFault::kGeographic, 2, 2, 3, "line 2: columns 2 and 3"},
      {"DMS with blanks in a tab list",
       "P1\t-25 36 21.73\t113 12 34.50\t12.3\r\nP2\t-25 36 22.73\t113 12 35.50\t12.4\r\n",
       nullptr, ReadFault::kGeographic, 1, 2, 3, "(degrees, minutes and seconds)"},
      {"DMS with ° ' \"", "P1,25" + kDegree + "36'21.73\",113" + kDegree + "12'34.5\",12\r\n",
       nullptr, ReadFault::kGeographic, 1, 2, 3, "(degrees, minutes and seconds)"},
      {"DMS with ° ′ ″ and hemispheres, blanks",
       "P1 N25" + kDegree + "36" + kMinute + "21.73" + kSecond + " E113" + kDegree + "12" +
           kMinute + "34.5" + kSecond + " 12\r\n",
       nullptr, ReadFault::kGeographic, 1, 2, 3, "(degrees, minutes and seconds)"},
      {"DMS with colons", "P1 25:36:21.73 113:12:34.5 12\r\n", nullptr, ReadFault::kGeographic,
       1, 2, 3, "(degrees, minutes and seconds)"},
      {"dd.mmss as the head says", "Name,X(dd.mmss),Y(dd.mmss),H\r\nP1,25.3621,113.1234,12\r\n",
       nullptr, ReadFault::kGeographic, 1, 2, 3, "(dd.mmss, as the head line says)"},
      {"dd.mmss in Chinese, 度分秒",
       "Name,B(" + kDms + "),L(" + kDms + "),H\r\nP1,25.3621,113.1234,12\r\n", nullptr,
       ReadFault::kGeographic, 1, 2, 3, "(dd.mmss, as the head line says)"},
      {"an image's control points (QGIS .points)",
       "mapX,mapY,pixelX,pixelY,enable,dX,dY,residual\r\n"
       "113.1234567,25.1234567,1024.5,-768.25,1,0,0,0\r\n"
       "113.1334567,25.1334567,1124.5,-868.25,1,0,0,0\r\n",
       nullptr, ReadFault::kGeographic, 2, 1, 2, "line 2: columns 1 and 2"},
      {"--columns n,e over a head of latitude and longitude",
       "Name,Lat,Lon,H\r\nP1,25.6,113.1,12\r\n", "name,n,e,z", ReadFault::kGeographic, 1, 2, 3,
       kProject},
      {"--columns, one of N and E under latitude", "Name,Lat,X,Y\r\nP1,25.6,1,2\r\n",
       "name,n,e,skip", ReadFault::kGeographic, 1, 2, 0, "column 2 holds latitude"},
  };
  for (const Refusal& c : cases) ExpectRefusal(c, Auto(c.bytes, c.columns));
  // CSV with the columns given is the delimited reading: the same refusal.
  ExpectRefusal(cases[12], Given(cases[12].bytes, ExchangeFormat::kCsv, cases[12].columns));
}

TEST(AutoRefuses, WhatNoReadingStoresWithItsRealReason) {
  const Refusal cases[] = {
      {"Web-Mercator metres out of the card's range, tab list",
       "P1\t12616850.123\t2950000.456\t10\r\nP2\t12616851.123\t2950001.456\t10\r\n", nullptr,
       ReadFault::kNoReadingStores, 1, 0, 0,
       "cannot store it: line 1: N '12616850.123' is out of -999999.999..9999999.999"},
      {"a point cloud: no names", "497110.27999878 2539082.51000977 12.5\r\n"
                                  "497111.27999878 2539083.51000977 12.6\r\n",
       nullptr, ReadFault::kNamesAreNumbers, 1, 0, 0,
       "line 1: the name column holds numbers ('497110.27999878')"},
      {"a point cloud of short numbers, comma list", "4971.28,2539.51,12.5\r\n4972.28,2540.51,12.6\r\n",
       nullptr, ReadFault::kNamesAreNumbers, 1, 0, 0, "the name column holds numbers ('4971.28')"},
      {"15-digit numbers as names", "123456789012345 1 2\r\n123456789012346 3 4\r\n", nullptr,
       ReadFault::kNamesAreNumbers, 1, 0, 0, "('123456789012345')"},
      {"an image's control points (gcp_list.txt)",
       "EPSG:32617\n544256.7 5320919.9 5 3044 2622 IMG_0525.jpg\n"
       "544157.7 5320899.2 5 4193 1552 IMG_0585.jpg\n",
       nullptr, ReadFault::kNamesAreNumbers, 2, 0, 0, "line 2: the name column holds numbers"},
      {"a CASS file with names of 11 bytes",
       kPitFloor0 + ",,500.1,300.2,1.5\r\n" + kPitFloor1 + ",,500.2,300.3,1.6\r\n", nullptr,
       ReadFault::kNoReadingStores, 1, 0, 0,
       "is longer than 8 bytes (11 bytes; a Chinese character takes 2)"},
      {"a CASS file with names of 10 bytes, codes given",
       "STATION001,KZD,500.1,300.2,1.5\r\nSTATION002,KZD,500.2,300.3,1.6\r\n", nullptr,
       ReadFault::kNoReadingStores, 1, 0, 0,
       "line 1: name 'STATION001' is longer than 8 bytes (10 bytes"},
      {"raw observations under their head",
       "Station,Target," + kHorizontalAngle + "," + kVerticalAngle + "," + kSlopeDistance +
           "\r\nA,P1,90.3020,88.1530,123.456\r\nA,P2,120.3020,89.1530,223.456\r\n",
       nullptr, ReadFault::kObservations, 1, 3, 0,
       "line 1: column 3 names an angle or a distance: raw observations hold no coordinates"},
      {"no format's reading stores: N, or Z, of 10000000", "P1,1,2,10000000,3\r\n", nullptr,
       ReadFault::kNoReadingStores, 1, 0, 0, "line 1: N '10000000' is out of"},
      {"raw observations, HA VA SD", "PT HA VA SD\r\nP1 90.3020 88.1530 123.456\r\n", nullptr,
       ReadFault::kObservations, 1, 2, 0, "column 2 names an angle"},
  };
  for (const Refusal& c : cases) ExpectRefusal(c, Auto(c.bytes, c.columns));
}

TEST(AutoRefuses, TheNearestReadingSaysHowManyOfItsLinesStore) {
  const ImportReading reading = Auto(
      "P1\t12616850.123\t2950000.456\t10\r\nP2\t2.5\t3.5\t10\r\nP3\t12616852.1\t2950002.4\t10\r\n");
  ASSERT_EQ(reading.reason.fault, ReadFault::kNoReadingStores);
  ASSERT_EQ(reading.candidates.size(), 1u);
  EXPECT_EQ(reading.candidates[0].report.refused_lines, (std::vector<int>{1, 3}));
  EXPECT_EQ(rafcli::ReadingText(reading),
            "cannot store it: line 1: N '12616850.123' is out of -999999.999..9999999.999; and 1 "
            "more (read as tab list name,n,e,z, the nearest reading: 1 of 3 lines can be "
            "stored); give the format or --columns, with --skip-bad, to store the others");
}

// A tie stays a tie where both readings store; a reading that stores alone
// is taken; the explicit formats read every fixture above as before.
TEST(AutoTies, OnlyBetweenReadingsThatStore) {
  // PTS and CSV both store: the tie is kept.
  const ImportReading tie = Auto("P1,1,2,3,C\r\n");
  EXPECT_EQ(tie.status, ImportStatus::kTie);
  ASSERT_EQ(tie.candidates.size(), 2u);
  // CASS reads Z 1e3, which a record would store as 1.000; PTS and CSV
  // read it as the code: they stay, a tie.
  const ImportReading two = Auto("P1,1,2,3,1e3\r\n");
  EXPECT_EQ(two.status, ImportStatus::kTie);
  ASSERT_EQ(two.candidates.size(), 2u);
  for (const ImportCandidate& c : two.candidates) EXPECT_NE(c.format, ExchangeFormat::kCass);
  // 1e3 second: CASS reads it as the code and alone stores: it is taken.
  const ImportReading one = Auto("P1,1e3,2,3,4\r\n");
  ASSERT_EQ(one.status, ImportStatus::kRead);
  EXPECT_EQ(one.read.format, ExchangeFormat::kCass);
  EXPECT_EQ(Points(one.read.rows), (std::vector<std::string>{"P1 3 2"}));
  // Without a head, both orders store: a tie.
  EXPECT_EQ(Auto("P1\t1\t2\t3\r\n").status, ImportStatus::kTie);
  // Plane coordinates with many decimals beyond ±180 are no degrees.
  const ImportReading plane = Auto("Name,N,E\r\nP1,3452810.256789,512633.487654\r\n");
  EXPECT_EQ(plane.status, ImportStatus::kRead);
  EXPECT_EQ(Points(plane.read.rows), (std::vector<std::string>{"P1 3452810.256 512633.487"}));
  // A head naming x and y beside latitude and longitude is read by its x and y.
  const ImportReading both = Auto("Name,Lat,Lon,X,Y\r\nP1,25.606036,113.123456,1,2\r\n");
  EXPECT_EQ(both.status, ImportStatus::kRead);
  EXPECT_EQ(Points(both.read.rows), (std::vector<std::string>{"P1 1 2"}));
  const ImportReading picked = Auto("Name,Lat,Lon,X,Y\r\nP1,25.6,113.1,1,2\r\n", "name,skip,skip,n,e");
  EXPECT_EQ(picked.status, ImportStatus::kRead);
  // An SCS2002 file whose names and codes are head words is no head.
  std::string blocks = "20\r\n";
  for (int i = 0; i < 20; ++i) blocks += "LAT\r\nV\r\n1\r\n2\r\n3\r\n";
  const ImportReading scs = Auto(blocks + "E");
  ASSERT_EQ(scs.status, ImportStatus::kRead);
  EXPECT_EQ(scs.read.format, ExchangeFormat::kScs2002);
  // Point names with a point inside that are no numbers stay names.
  const ImportReading names = Auto("K1.5,1,2\r\nK2.5,3,4\r\n", "name,n,e");
  EXPECT_EQ(Points(names.read.rows), (std::vector<std::string>{"K1.5 1 2", "K2.5 3 4"}));
}

TEST(ExplicitFormats, ReadTheFixturesAsTheirReadersDo) {
  // The decimal-degree list by name: CSV reads latitude as N, as it always
  // has, the point line's 11 characters of E.
  const ImportReading csv =
      Given("P1,25.60603611,113.12345678,12.3\r\n", ExchangeFormat::kCsv);
  ASSERT_EQ(csv.status, ImportStatus::kRead);
  EXPECT_EQ(Points(csv.read.rows), (std::vector<std::string>{"P1 25.60603611 113.1234567"}));
  // A CASS file with names of 11 bytes by name: the reader's own cut to 8.
  const ImportReading cass =
      Given(kPitFloor0 + ",,500.1,300.2,1.5\r\n", ExchangeFormat::kCass);
  ASSERT_EQ(cass.status, ImportStatus::kRead);
  EXPECT_EQ(cass.read.report.names_cut, (std::vector<int>{1}));
  EXPECT_EQ(Given("Name,Lat,Lon\r\nP1,25.6,113.1\r\n", ExchangeFormat::kCsv).status,
            ImportStatus::kRead);
}

// Where the evidence stands, for each form, and lines that only look so.
TEST(ColumnEvidence, FormsOfGeographicValues) {
  struct Case {
    const char* what;
    std::string bytes;
    bool found;
    GeoForm form;
    int line, column, column2;
  };
  const Case cases[] = {
      {"25 36 21.73 parted by semicolons", "P1;25 36 21.73;113 12 34.5;1\r\n", true,
       GeoForm::kDms, 1, 2, 3},
      {"blanks after the signs", "P1,25" + kDegree + " 36' 21.73\",113" + kDegree + " 12' 34\"\r\n",
       true, GeoForm::kDms, 1, 2, 3},
      {"a sign and a hemisphere after", "P1,-25:36:21.73,113:12:34.5W\r\n", true, GeoForm::kDms,
       1, 2, 3},
      {"one time of day is no coordinate pair", "P1,12:30:45,3000000.1,500000.2\r\n", false,
       GeoForm::kDms, 0, 0, 0},
      {"minutes of 60 are no minutes", "P1,25:60:21,113:12:34\r\n", false, GeoForm::kDms, 0, 0, 0},
      {"mixed separators are no DMS", "P1,25 36:21,113 12:34\r\n", false, GeoForm::kDms, 0, 0, 0},
      {"four decimals are not many", "P1,25.6060,113.1234\r\nP2,25.6061,113.1235\r\n", false,
       GeoForm::kDegrees, 0, 0, 0},
      {"a sequence number before the degrees",
       "1,P1,C,25.606036,113.123456,12\r\n2,P2,C,25.606136,113.123556,12\r\n", true,
       GeoForm::kDegrees, 1, 4, 5},
      {"one line of plane values among degrees", "P1,25.606036,113.123456\r\nP2,1.5,2.5\r\n",
       false, GeoForm::kDegrees, 0, 0, 0},
      {"zeros everywhere", "P1,0.000000,0.000000\r\n", false, GeoForm::kDegrees, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string_view> lines = SplitFileLineViews(c.bytes, 1000);
    const std::optional<ColumnEvidence> found =
        FindForeignColumns(lines, FindDelimitedShape(lines));
    ASSERT_EQ(found.has_value(), c.found);
    if (!found) continue;
    EXPECT_EQ(found->fault, ReadFault::kGeographic);
    EXPECT_EQ(found->form, c.form);
    EXPECT_EQ(found->line, c.line);
    EXPECT_EQ(found->column, c.column);
    EXPECT_EQ(found->column2, c.column2);
  }
}

TEST(SameNames, AreStoredAndSaidWithTheirLines) {
  const ImportReading reading =
      Auto("Name,N,E\r\nP7,1,2\r\nP1,3,4\r\nP7,5,6\r\nABCDEFGHIJ,7,8\r\nP1,9,10\r\nP7,1,1\r\n");
  ASSERT_EQ(reading.status, ImportStatus::kRead);
  // Every row of the file but the refused one is stored, P7 three times.
  EXPECT_EQ(Points(reading.read.rows).size(), 5u);
  const std::vector<ImportReport::SameName>& same = reading.read.report.same_names;
  ASSERT_EQ(same.size(), 2u);
  EXPECT_EQ(same[0].name, "P7");
  EXPECT_EQ(same[0].lines, (std::vector<int>{2, 4, 7}));
  EXPECT_EQ(same[1].name, "P1");
  EXPECT_EQ(same[1].lines, (std::vector<int>{3, 6}));
  EXPECT_NE(rafcli::ReportText(reading.read.report)
                .find("points of the same name, stored as the file has them: P7 (lines 2, 4, 7), "
                      "P1 (lines 3, 6)"),
            std::string::npos);
  // A format given by name: the names as their records keep them, 8 bytes.
  const ImportReading pts = Given("ABCDEFGH1,1,2,3\r\nABCDEFGH2,1,2,3\r\n", ExchangeFormat::kPts);
  ASSERT_EQ(pts.read.report.same_names.size(), 1u);
  EXPECT_EQ(pts.read.report.same_names[0].lines, (std::vector<int>{1, 2}));
  // A recognised SCS2002 file's rows carry no lines: their places are said.
  const ImportReading scs = Auto("2\r\nP1\r\nC\r\n1\r\n2\r\n3\r\nP1\r\nC\r\n4\r\n5\r\n6\r\nE");
  ASSERT_EQ(scs.read.report.same_names.size(), 1u);
  EXPECT_TRUE(scs.read.report.same_names_by_row);
  EXPECT_EQ(scs.read.report.same_names[0].lines, (std::vector<int>{1, 2}));
  EXPECT_TRUE(Auto("P1,1,2\r\nP2,1,2\r\n", "name,n,e").read.report.same_names.empty());
  // Among 3000 rows, the two names that come again at the end.
  std::string many = "Name,N,E\r\n";
  for (int i = 0; i < 3000; ++i) many += "Q" + std::to_string(i % 2998) + ",1,2\r\n";
  const ImportReading lots = Auto(many);
  ASSERT_EQ(lots.read.report.same_names.size(), 2u);
  EXPECT_EQ(lots.read.report.same_names[0].name, "Q0");
  EXPECT_EQ(lots.read.report.same_names[0].lines, (std::vector<int>{2, 3000}));
  EXPECT_EQ(lots.read.report.same_names[1].name, "Q1");
  EXPECT_EQ(lots.read.report.same_names[1].lines, (std::vector<int>{3, 3001}));
}

}  // namespace
}  // namespace raf
