// An import or conversion in a format given by name reads each line as
// that format's reader does and stores what OK in the coordinate edit
// window stores; what the delimited family refuses is read here as the
// reader reads it. And an import reads its file before it takes the card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/device_area_file.h"
#include "tests/cli/cli_fixture.h"

namespace raftest {
namespace {

class ExplicitImportTest : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    ASSERT_EQ(0, Run({"job-new", "J1"}).code);
  }
};

TEST_F(ExplicitImportTest, EachLineIsStoredAsItsReaderReadsIt) {
  struct Case {
    const char* what;
    const char* format;
    std::string file;
    const char* stored;  // raf records J1, in order
    const char* said;    // a part of standard error, "" when nothing is said
  };
  const Case kCases[] = {
      {"Z at the bound as the last field becomes 0", "cass", "P1,,100,200,10000000\r\n",
       "PT:   P1,200.000,100.000,0.000\n", "past the bounds"},
      {"a last field longer than 11 leaves Z at 0", "cass", "P1,,100,200,123456.7890123\r\n",
       "PT:   P1,200.000,100.000,0.000\n", "left empty"},
      {"a name of 9 without a comma gives a row that is not stored", "cass",
       "ABCDEFGHI\r\nP2,,1,2,3\r\n", "PT:   P2,2.000,1.000,3.000\n", "left empty"},
      {"a name of 5 Chinese characters keeps its first 8 bytes", "cass",
       "\xD6\xD0\xB9\xFA\xC8\xCB\xC3\xF1\xB1\xD2,,1,2,3\r\n", "PT:   中国人民,2.000,1.000,3.000\n",
       "names cut to 8 bytes on line 1"},
      {"a PTS name is cut to its width", "pts", "ABCDEFGHIJ,1,2,3\r\n",
       "PT:   ABCDEFGH,2.000,1.000,3.000\n", "names cut to 8 bytes on line 1"},
      {"a CSV name in quotes keeps its blank", "csv", "\"A B\",1,2,3\r\n",
       "PT:   A B,1.000,2.000,3.000\n", ""},
      {"a BDT name keeps its blank", "bdt",
       "A B               1.000       2.000       3.000       \r\n",
       "PT:   A B,1.000,2.000,3.000\n", ""},
      {"a sign the name rule refuses is kept", "sv300", "1,P_1,,1,2,3\r\n",
       "PT:   P_1,1.000,2.000,3.000\n", ""},
      {"E at the bound before a comma stays, Z past it is 0", "cass",
       "P1,,9999999.999,-999999.999,20000000\r\n",
       "PT:   P1,-999999.999,9999999.999,0.000\n", "past the bounds"},
      {"a head line is stored as a point, and said", "csv", "name,N,E,Z\r\nP1,1,2,3\r\n",
       "PT:   name,0.000,0.000,0.000\nPT:   P1,1.000,2.000,3.000\n", "looks like a head line"},
      {"an SCS2002 name of 9 is cut to 8", "scs2002",
       "1\r\nABCDEFGHI\r\n\r\n1\r\n2\r\n3\r\nE", "PT:   ABCDEFGH,1.000,2.000,3.000\n",
       "names cut to 8 bytes on line 2"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(0, Run({"job-del", "J1"}).code);
    ASSERT_EQ(0, Run({"job-new", "J1"}).code);
    const RafRun run = Run({"import", "J1", c.format, WriteInput("in.txt", c.file)});
    EXPECT_EQ(0, run.code) << run.err;
    EXPECT_EQ(std::string(c.stored).empty() ? "0\n" : std::to_string(std::count(
                                                          c.stored, c.stored + strlen(c.stored),
                                                          '\n')) + "\n",
              run.out);
    EXPECT_EQ(c.stored, Run({"records", "J1"}).out);
    if (*c.said == '\0') {
      EXPECT_EQ("", run.err);
    } else {
      EXPECT_NE(std::string::npos, run.err.find(c.said)) << run.err;
      ExpectOneErrorLine(run);
    }
  }
}

TEST_F(ExplicitImportTest, ACoordinateOutOfRangeIsRefusedWithTheApplicationsMessage) {
  // E at the bound before a comma stays 10000000, which the store refuses.
  for (const char* format : {"cass", "sv300"}) {
    SCOPED_TRACE(format);
    const std::string file = std::string(format) == "cass" ? "P0,,1,2,3\r\nP1,,10000000,200,3\r\n"
                                                           : "1,P1,,200,10000000,3\r\n";
    const RafRun run = RunUntouched({"import", "J1", format, WriteInput("in.txt", file)});
    EXPECT_EQ(1, run.code);
    EXPECT_EQ("", run.out);
    ExpectOneErrorLine(run);
    EXPECT_NE(std::string::npos,
              run.err.find(" E 10000000: 输入的坐标数据超出最大范围: (-999999.999m~9999999.999m) 请重新输入!\n"))
        << run.err;
  }
}

TEST_F(ExplicitImportTest, ConvertOfCsvKeepsWhatSplitCommaTextReads) {
  const std::string in = WriteInput("q.csv", "\"A\"\"B\",1,2,3\r\n\"C D\",4,5,6\r\n");
  const std::string out = dir_.File("out.csv");
  const RafRun run = Raf({"convert", "csv", in, "csv", out});
  EXPECT_EQ(0, run.code) << run.err;
  EXPECT_EQ("\"A\"\"B\",\"1\",\"2\",\"3\"\r\n\"C D\",\"4\",\"5\",\"6\"\r\n", ReadWholeFile(out));
  // And the same file imported stores both names as they are.
  ASSERT_EQ("2\n", Run({"import", "J1", "csv", in}).out);
  EXPECT_EQ("PT:   A\"B,1.000,2.000,3.000\nPT:   C D,4.000,5.000,6.000\n", Run({"records", "J1"}).out);
}

TEST_F(ExplicitImportTest, TheFileIsReadBeforeTheCardIsOpened) {
  // The opener replaces the file to import at the moment the card is
  // opened (before its lock can be taken): an import that had not read
  // its file by then would store the second file's point.
  const std::string in = WriteInput("in.dat", "P1,,1,2,3\r\n");
  int opened = 0;
  const rafcli::CardFileOpener opener = [&](const std::string& path, bool writable) {
    ++opened;
    WriteWholeFile(in, "Q9,,7,8,9\r\n");
    return raf::OpenCardFile(path, writable);
  };
  for (const char* format : {"cass", "auto"}) {
    SCOPED_TRACE(format);
    WriteWholeFile(in, "P1,,1,2,3\r\n");
    ASSERT_EQ(0, Run({"job-del", "J1"}).code);
    ASSERT_EQ(0, Run({"job-new", "J1"}).code);
    opened = 0;
    const RafRun run = RafIn({"import", image_, "J1", format, in}, opener);
    EXPECT_EQ(0, run.code) << run.err;
    EXPECT_EQ(1, opened);
    EXPECT_EQ("PT:   P1,2.000,1.000,3.000\n", Run({"records", "J1"}).out);
  }
  // A file refused is refused without the card being opened at all.
  opened = 0;
  WriteWholeFile(in, "P1,,1,2,3\r\n\r\n");
  const RafRun refused = RafIn({"import", image_, "J1", "sv300", in}, opener);
  EXPECT_EQ(1, refused.code);
  EXPECT_EQ(0, opened);
}

}  // namespace
}  // namespace raftest
