// The shared import reading: real files of other programs into rows and a
// report, each fixture a few lines, each stating the points read or the
// refusal's line.
#include "interchange/import_file.h"

#include "cli/exchange_reasons.h"

#include <gtest/gtest.h>

#include "interchange/exchange_text.h"
#include "interchange/format_recognition.h"

namespace raf {
namespace {

// "name N E" of each accepted row.
std::vector<std::string> Points(const std::vector<ImportRow>& rows) {
  std::vector<std::string> points;
  for (const ImportRow& row : rows) {
    // N is written before E whatever the file's column order, so the line "P1,1,2,3" read with E
    // first comes out as "P1 2 1". The texts are compared as they were read, decimals included.
    if (!row.refused()) points.push_back(row.point.name + " " + row.point.n + " " + row.point.e);
  }
  return points;
}

// Leaves the request's format unset, so the reading has to work out the format itself. Without
// columns it also has to find their order.
ImportReading Auto(const std::string& bytes, const char* columns = nullptr) {
  ImportRequest request;
  // The outcome of the parse is not looked at, so a case must give a column list that parses.
  if (columns != nullptr) request.columns = ParseColumnList(columns).list;
  return ReadImportText(bytes, request);
}

TEST(ReadImportText, RealVariationsRead) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* columns;  // --columns, or nullptr
    std::vector<std::string> points;
    std::vector<int> passed_over;
    std::vector<int> refused;
  };
  const Case cases[] = {
      {"a count line, the columns given", "14\r\nP1,100.5,200.5,3\r\n", "name,n,e,z",
       {"P1 100.5 200.5"}, {1}, {}},
      {"a key/value line and 点名,X,Y,H (x is N)",
       "\xBB\xF9\xD7\xBC\xB8\xDF\xB3\xCC,9.0\r\n\xB5\xE3\xC3\xFB,X,Y,H\r\nP1,3452810.25,512633.48,4.2\r\n",
       nullptr, {"P1 3452810.25 512633.48"}, {1}, {}},
      {"Point,Northing,Easting,Elevation", "Point,Northing,Easting,Elevation\r\nP1,1,2,3\r\n",
       nullptr, {"P1 1 2"}, {}, {}},
      {"P,E,N,Z: E first", "P,E,N,Z\r\nP1,1,2,3\r\n", nullptr, {"P1 2 1"}, {}, {}},
      {"a PENZD head", "PENZD\r\nP1,1,2,3,TREE\r\n", nullptr, {"P1 2 1"}, {}, {}},
      {"# and // comments before the head", "# survey\r\n// by hand\r\nName,N,E\r\nP1,1,2\r\n",
       nullptr, {"P1 1 2"}, {1, 2}, {}},
      {"tab, E first by its head", "Name\tE\tN\tZ\r\nP1\t1\t2\t3\r\n", nullptr, {"P1 2 1"}, {}, {}},
      {"semicolon", "Name;N;E;Z\r\nP1;1;2;3\r\n", nullptr, {"P1 1 2"}, {}, {}},
      {"runs of blanks", "Name  N   E   Z\r\n P1   1.5   2.5  3\r\n", nullptr, {"P1 1.5 2.5"}, {}, {}},
      {"tab without a head, the columns given", "P1\t1\t2\t3\r\n", "name,e,n,z", {"P1 2 1"}, {}, {}},
      {"the columns given override a head", "Name,N,E\r\nP1,1,2\r\n", "name,e,n", {"P1 2 1"}, {1}, {}},
      {"a skipped sequence column", "1,P1,5,6\r\n2,P2,7,8\r\n", "skip,name,n,e",
       {"P1 5 6", "P2 7 8"}, {}, {}},
      {"five decimals stored to the millimetre",
       "Name,N,E,Z\r\nP1,1455644.37100,512633.48456,4.2\r\n", nullptr,
       {"P1 1455644.371 512633.484"}, {}, {}},
      {"a 9-byte name is refused, not cut", "Name,N,E\r\nABCDEFGHI,1,2\r\nP2,3,4\r\n", nullptr,
       {"P2 3 4"}, {}, {2}},
      {"a 9-byte name in a plain CSV is refused too", "ABCDEFGHI,1,2,3\r\nP2,1,2,3\r\n", nullptr,
       {"P2 1 2"}, {}, {1}},
      {"a bad line 7",
       "Name\tN\tE\r\nP1\t1\t2\r\nP2\t1\t2\r\nP3\t1\t2\r\nP4\t1\t2\r\nP5\t1\t2\r\nP6\tabc\t2\r\n",
       nullptr, {"P1 1 2", "P2 1 2", "P3 1 2", "P4 1 2", "P5 1 2"}, {}, {7}},
      {"a whole part too long and out of range",
       "Name,N,E\r\nP1,12345678.9,2\r\nP2,1,-1000000\r\nP3,1e3,1\r\n", nullptr, {}, {}, {2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportReading read = Auto(c.bytes, c.columns);
    ASSERT_EQ(read.status, ImportStatus::kRead) << rafcli::ReadingText(read);
    EXPECT_EQ(Points(read.read.rows), c.points);
    EXPECT_EQ(read.read.report.passed_over, c.passed_over);
    EXPECT_EQ(read.read.report.refused_lines, c.refused);
  }
}

TEST(ReadImportText, RefusalsNameTheLineAndWhy) {
  ImportReading read =
      Auto("Name\tN\tE\r\nP1\t1\t2\r\nP2\t1\t2\r\nP3\t1\t2\r\nP4\t1\t2\r\nP5\t1\t2\r\nP6\tabc\t2\r\n");
  EXPECT_EQ(rafcli::RefusedRowsText(read.read.rows, 3), "line 7: N 'abc' is not a number");
  // The same in a window's words: tests/ui/import_reasons_test.cc.
  read = Auto("Name,N,E\r\nP1,x,1\r\nP2,x,1\r\nABCDEFGHI,1,2\r\n");
  EXPECT_EQ(rafcli::RefusedRowsText(read.read.rows, 2),
            "line 2: N 'x' is not a number; line 3: N 'x' is not a number; and 1 more");
  EXPECT_NE(rafcli::RefusedRowsText(read.read.rows, 0).find("; line 4: name 'ABCDEFGHI' is longer"),
            std::string::npos);
}

TEST(ReadImportText, ShortenedCodesAreCounted) {
  const ImportReading read =
      Auto("Name,N,E,Z,Code\r\nP1,1,2,3,ABCDEFGHIJ\r\nP2,1,2,3,A\xB5\xE3\xB5\xE3\xB5\xE3\xB5\xE3\r\n");
  ASSERT_EQ(read.status, ImportStatus::kRead);
  EXPECT_EQ(read.read.rows[0].point.code, "ABCDEFGH");
  EXPECT_EQ(read.read.rows[1].point.code, "A\xB5\xE3\xB5\xE3\xB5\xE3");
  EXPECT_EQ(read.read.report.shortened_codes, 2);
  EXPECT_TRUE(AnyCode(read.read.rows));
  EXPECT_EQ(rafcli::ReportText(read.read.report), "2 feature codes shortened to 8 characters");
}

TEST(ReadImportText, NFirstOrEFirstWithoutAHeadIsATie) {
  for (const char* bytes : {"P1\t1\t2\t3\r\n", "14\r\nP1,1,2,3\r\n", "P1 1 2 3\r\n"}) {
    SCOPED_TRACE(bytes);
    const ImportReading read = Auto(bytes);
    ASSERT_EQ(read.status, ImportStatus::kTie) << rafcli::ReadingText(read);
    ASSERT_EQ(read.candidates.size(), 2u);
    EXPECT_EQ(Points(read.candidates[0].rows), std::vector<std::string>{"P1 1 2"});
    EXPECT_EQ(Points(read.candidates[1].rows), std::vector<std::string>{"P1 2 1"});
    EXPECT_NE(rafcli::ReadingText(read).find("cannot tell N from E"), std::string::npos) << rafcli::ReadingText(read);
    EXPECT_NE(rafcli::ReadingText(read).find("--columns name,n,e,z"), std::string::npos) << rafcli::ReadingText(read);
  }
  // Where N equals E in every row both orders read the same points.
  EXPECT_EQ(Auto("P1\t5\t5\t1\r\n").status, ImportStatus::kRead);
  // The six formats' own tie stays theirs, with their rows.
  const ImportReading pts_csv = Auto("P1,1,2,3,C\r\n");
  ASSERT_EQ(pts_csv.status, ImportStatus::kTie);
  EXPECT_EQ(rafcli::CandidateName(pts_csv.candidates[0]), "pts");
  EXPECT_EQ(Points(pts_csv.candidates[0].rows), std::vector<std::string>{"P1 2 1"});
}

TEST(ReadImportText, DxfBinaryAndProseAreRefusedSayingWhy) {
  ImportReading read = Auto("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF");
  EXPECT_EQ(read.status, ImportStatus::kImportError);
  EXPECT_EQ(read.reason.fault, ReadFault::kDxfNotRead);
  EXPECT_EQ(rafcli::ReadingText(read), "DXF files can be written but not read");
  read = Auto(std::string("\x7F" "ELF\x02\x01\x01\xFF\xFE\x10\x20", 11));
  EXPECT_EQ(read.status, ImportStatus::kNoFormat);
  EXPECT_NE(rafcli::ReadingText(read).find("nearest: csv: line 1: no comma"), std::string::npos) << rafcli::ReadingText(read);
  EXPECT_EQ(rafcli::ReadingText(read).find("dxf"), std::string::npos) << rafcli::ReadingText(read);  // never offered
  read = Auto("survey notes\r\nP1,C,x\r\n");
  EXPECT_EQ(read.status, ImportStatus::kNoFormat);
  EXPECT_NE(rafcli::ReadingText(read).find("give the format (bdt, pts, scs2002, sv300, cass, csv or 1 to 6)"),
            std::string::npos);
}

TEST(NearestMisses, TheLineThatFailsEachFormat) {
  std::string cass;
  for (int i = 1; i <= 15; ++i) cass += "P" + std::to_string(i) + ",C,2,1,3\r\n";
  cass += "P16,2,1,3\r\n";
  const std::vector<FormatMiss> misses = NearestMisses(cass);
  ASSERT_EQ(misses.size(), 3u);
  EXPECT_EQ(misses[0].format, ExchangeFormat::kCass);
  EXPECT_EQ(rafcli::MissesText({misses[0]}), "cass: line 16: 4 fields, a CASS line has 5 with the code second");
  EXPECT_EQ(rafcli::MissesText(NearestMisses("P1,1,abc\r\n", 1)), "csv: line 1: E is not a number");
  // The same for a window: tests/ui/import_reasons_test.cc.
}

TEST(ReadImportText, ANameAutoWouldRefuseIsKeptByAFormatGivenByName) {
  struct Case {
    const char* text;
    std::optional<ExchangeFormat> format;
    std::vector<int> refused;
    std::vector<std::string> names;  // of every row, refused or not
  };
  const Case cases[] = {
      // A BDT name with a blank inside, and one with a sign the name rule
      // refuses: the reader takes them, and so does the store.
      {"P 1               1.000       2.000\r\nP2                3.000       4.000\r\n"
       "P_3               5.000       6.000\r\n",
       ExchangeFormat::kBdt, {}, {"P 1", "P2", "P_3"}},
      {"\"P 1\",1,2\r\nP2,3,4\r\n", ExchangeFormat::kCsv, {}, {"P 1", "P2"}},
      // auto refuses it, naming its line.
      {"P2,3,4\r\n\"P 1\",1,2\r\nP3,5,6\r\n", std::nullopt, {2}, {"P2", "P 1", "P3"}},
      {"P 1,,2\r\nP2,3,4\r\n", ExchangeFormat::kCsv, {}, {"P", "P2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ImportRequest request;
    request.format = c.format;
    const ImportReading read = ReadImportText(c.text, request);
    ASSERT_EQ(read.status, ImportStatus::kRead);
    EXPECT_EQ(read.read.report.refused_lines, c.refused);
    std::vector<std::string> names;
    for (const ImportRow& row : read.read.rows) names.push_back(row.point.name);
    EXPECT_EQ(names, c.names);
    if (!c.refused.empty()) {
      const std::string first = rafcli::RefusedRowsText(read.read.rows, 1);
      EXPECT_EQ(first.substr(0, first.find(';')),
                "line " + std::to_string(c.refused[0]) +
                    ": name 'P 1' holds a character a point name cannot hold");
    } else {
      for (const ImportRow& row : read.read.rows) EXPECT_FALSE(row.check.refused);
    }
  }
}

TEST(ReadImportText, ExplicitFormatsKeepTheirReadingAndSayWhatTheyCut) {
  ImportRequest csv;
  csv.format = ExchangeFormat::kCsv;
  // CSV's head line is a row, as its reader has it, and is said.
  ImportReading read = ReadImportText("name,N,E,Z\r\nP1,1,2,3\r\n", csv);
  ASSERT_EQ(read.status, ImportStatus::kRead);
  EXPECT_EQ(Points(read.read.rows), (std::vector<std::string>{"name N E", "P1 1 2"}));
  EXPECT_EQ(read.read.report.head_stored, 1);
  // A name of 9, which the CSV reader takes and the point line cuts to 8.
  read = ReadImportText("ABCDEFGHI,1,2\r\nP2,3,4\r\n", csv);
  EXPECT_EQ(Points(read.read.rows), (std::vector<std::string>{"ABCDEFGH 1 2", "P2 3 4"}));
  EXPECT_TRUE(read.read.report.refused_lines.empty());
  EXPECT_EQ(read.read.report.names_cut, std::vector<int>{1});
  EXPECT_EQ(rafcli::ReportText(read.read.report), "names cut to 8 bytes on line 1");
  // With columns, CSV is the comma list in that order.
  csv.columns = ParseColumnList("name,e,n,z").list;
  read = ReadImportText("name,N,E,Z\r\nP1,1,2,3\r\n", csv);
  EXPECT_EQ(Points(read.read.rows), std::vector<std::string>{"P1 2 1"});

  ImportRequest pts;
  pts.format = ExchangeFormat::kPts;
  // The PTS reader cuts both names to ABCDEFGH: two points of one name, as
  // the format has it.
  read = ReadImportText("ABCDEFGHIJ,1,2,3,\r\nABCDEFGHIK,1,2,3,\r\nP2,1,2,3,LONGCODE99\r\n", pts);
  ASSERT_EQ(read.status, ImportStatus::kRead);
  EXPECT_EQ(Points(read.read.rows),
            (std::vector<std::string>{"ABCDEFGH 2 1", "ABCDEFGH 2 1", "P2 2 1"}));
  EXPECT_TRUE(read.read.report.refused_lines.empty());
  EXPECT_EQ(read.read.report.names_cut, (std::vector<int>{1, 2}));
  // A code of 10 as the last field is longer than its width: left empty.
  EXPECT_EQ(read.read.rows[2].point.code, "");
  EXPECT_EQ(read.read.report.unfilled, std::vector<int>{3});
  pts.columns = ParseColumnList("name,n,e").list;
  EXPECT_EQ(ReadImportText("P1,1,2\r\n", pts).status, ImportStatus::kImportError);

  // CASS5.X: the reader cuts 1455644.371004 and 512633.48456 at 11
  // characters, leaves a last field of 12 unfilled (Z 0) and makes 12345678
  // before a comma a 0. A head line after the first stays a row of words.
  ImportRequest cass;
  cass.format = ExchangeFormat::kCass;
  read = ReadImportText(
      "P1,C,512633.48456,1455644.371004,4.2000000000\r\nP2,C,12345678,1,2\r\nName,Code,E,N,Z\r\n",
      cass);
  ASSERT_EQ(read.status, ImportStatus::kRead);
  EXPECT_EQ(Points(read.read.rows),
            (std::vector<std::string>{"P1 1455644.371 512633.4845", "P2 1 0", "Name N E"}));
  EXPECT_EQ(read.read.rows[0].point.z, "0");
  EXPECT_TRUE(read.read.report.refused_lines.empty());
  EXPECT_EQ(read.read.report.zeroed, std::vector<int>{2});
  EXPECT_EQ(read.read.report.unfilled, std::vector<int>{1});
  EXPECT_EQ(read.read.report.head_stored, 0);

  // SCS2002 takes a name of 9, which the point line cuts.
  ImportRequest scs;
  scs.format = ExchangeFormat::kScs2002;
  read = ReadImportText("2\r\nP1\r\n\r\n1\r\n2\r\n3\r\nABCDEFGHI\r\n\r\n1\r\n2\r\n3\r\nE", scs);
  ASSERT_EQ(read.status, ImportStatus::kRead);
  EXPECT_EQ(Points(read.read.rows),
            (std::vector<std::string>{"P1 1.000 2.000", "ABCDEFGH 1.000 2.000"}));
  EXPECT_TRUE(read.read.report.refused_lines.empty());
  EXPECT_EQ(read.read.report.names_cut, std::vector<int>{7});
}

TEST(ReadImportText, NulByteAndRowLimitAreReported) {
  ImportReading read = Auto(std::string("Name,N,E\r\nP1,1,2\r\n\0P2,3,4\r\n", 24));
  ASSERT_EQ(read.status, ImportStatus::kRead);
  EXPECT_EQ(Points(read.read.rows), std::vector<std::string>{"P1 1 2"});
  EXPECT_EQ(read.read.report.nul_line, 3);
  EXPECT_EQ(rafcli::ReportText(read.read.report),
            "a NUL byte on line 3 ends the text: the rest of the file is ignored");

  std::string many = "Name,N,E\r\n";
  for (int i = 1; i <= kMaxRows + 2; ++i) many += "P" + std::to_string(i) + ",1,2\r\n";
  read = Auto(many);
  ASSERT_EQ(read.status, ImportStatus::kRead);
  EXPECT_EQ(read.read.rows.size(), static_cast<size_t>(kMaxRows));
  EXPECT_EQ(read.read.report.left_out, 2);
  EXPECT_EQ(read.read.report.first_left_out, kMaxRows + 2);
}

}  // namespace
}  // namespace raf

namespace raf {
namespace {

// A format given by name lists the file's lines up to the rows alone and
// counts the point lines past them from where that list ends: every line
// end, blank and NUL byte at that place counts as it does anywhere else.
TEST(ReadImportText, LinesPastTheRowsOfAFormatGivenAreCounted) {
  struct Case {
    const char* what;
    const char* end;    // the line end of the rows
    bool last_end;      // the last row has its line end
    std::string after;  // the text after the kMaxRows rows
    int left_out;
    int first_left_out;
  };
  const int n = kMaxRows;
  const Case cases[] = {
      {"the rows alone", "\r\n", true, "", 0, 0},
      {"the last row without a line end", "\r\n", false, "", 0, 0},
      {"blank lines past the rows", "\r\n", true, "\r\n  \r\n\t\r\n", 0, 0},
      {"two rows past, CR LF", "\r\n", true, "Q1,1,2\r\nQ2,1,2\r\n", 2, n + 1},
      {"a blank line, then a row, LF", "\n", true, "\nQ1,1,2\n", 1, n + 2},
      {"one row past, lone CR", "\r", true, "Q1,1,2", 1, n + 1},
      {"a lone CR, then CR LF: a blank line between", "\r", true, "\r\nQ1,1,2\r\n", 1, n + 2},
      {"a NUL byte ends the text", "\r\n", true, std::string("\0Q1,1,2\r\n", 9), 0, 0},
      {"a comment line past the rows", "\r\n", true, "# end\r\n", 1, n + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes;
    for (int i = 1; i <= n; ++i) bytes += "P" + std::to_string(i) + ",1,2" + c.end;
    if (!c.last_end) bytes.resize(bytes.size() - std::string(c.end).size());
    bytes += c.after;
    ImportRequest request;
    request.format = ExchangeFormat::kCsv;
    const ImportReading read = ReadImportText(bytes, request);
    ASSERT_EQ(read.status, ImportStatus::kRead);
    EXPECT_EQ(read.read.rows.size(), static_cast<size_t>(n));
    EXPECT_EQ(read.read.rows.back().point.name, "P" + std::to_string(n));
    EXPECT_EQ(read.read.report.left_out, c.left_out);
    EXPECT_EQ(read.read.report.first_left_out, c.first_left_out);
  }
}

// An ASCII file is read where it lies, whichever encoding is given; it is
// read as UTF-8 where UTF-8 is given. Other bytes still go through the
// decoder, which refuses what its encoding cannot read.
TEST(ReadImportText, AsciiIsReadAsItStandsInEveryEncoding) {
  struct Case {
    TextEncoding encoding;
    std::string bytes;
    ImportStatus status;
    bool utf8;
    std::string name;
  };
  const Case cases[] = {
      {TextEncoding::kUtf8, "P1,1,2\r\n", ImportStatus::kRead, true, "P1"},
      {TextEncoding::kCp936, "P1,1,2\r\n", ImportStatus::kRead, false, "P1"},
      {TextEncoding::kRecognise, "P1,1,2\r\n", ImportStatus::kRead, false, "P1"},
      {TextEncoding::kCp936, "\xB5\xE3,1,2\r\n", ImportStatus::kRead, false, "\xB5\xE3"},
      {TextEncoding::kUtf8, "\xE7\x82\xB9,1,2\r\n", ImportStatus::kRead, true, "\xB5\xE3"},
      {TextEncoding::kUtf8, "\xB5\xE3,1,2\r\n", ImportStatus::kText, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    ImportRequest request;
    request.format = ExchangeFormat::kCsv;
    request.decode = ExchangeTextDecoder(c.encoding);
    const ImportReading read = ReadImportText(c.bytes, request);
    ASSERT_EQ(read.status, c.status);
    if (c.status != ImportStatus::kRead) continue;
    EXPECT_EQ(read.utf8, c.utf8);
    ASSERT_EQ(read.read.rows.size(), 1u);
    EXPECT_EQ(read.read.rows[0].point.name, c.name);
  }
}

}  // namespace
}  // namespace raf
