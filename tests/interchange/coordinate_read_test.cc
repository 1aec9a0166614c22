// Reading coordinate files into rows: the per-format choice of reader, the
// 3072-row limit, and the two failures with their details.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/coordinate_file.h"
#include "tests/interchange/point_fields.h"

namespace raf {
namespace {

std::string Data(const char* name) { return std::string(RAF_TEST_DATA) + "/" + name; }

std::vector<Fields> Points(const ReadResult& result) {
  std::vector<Fields> points;
  for (const PointLine& line : result.lines) points.push_back(ReadBack(line));
  return points;
}

TEST(ReadCoordinateText, BdtLinesAreTakenUnchanged) {
  const std::string first = *MakePointLine("P1", "TREE", "1.5", "2.5", "3.5");
  const ReadResult read = ReadCoordinateText(first + "\r\nshort\r\n\r\n", ExchangeFormat::kBdt);
  ASSERT_EQ(read.status, ReadStatus::kRead);
  EXPECT_EQ(read.lines, (std::vector<PointLine>{first, "short", ""}));
}

TEST(ReadCoordinateText, EachFormatItsReader) {
  struct Case {
    ExchangeFormat format;
    std::string bytes;
    Fields point;
  };
  const Case cases[] = {
      {ExchangeFormat::kPts, "P1,100.5,200.25,3\r\n", {"P1", "", "200.25", "100.5", "3"}},
      {ExchangeFormat::kSv300, "7,P1,C1,1.5,2.5,3.5", {"P1", "C1", "1.5", "2.5", "3.5"}},
      {ExchangeFormat::kCass, "P1,C1,2.5,1.5,3.5\n", {"P1", "C1", "1.5", "2.5", "3.5"}},
      {ExchangeFormat::kCsv, "\"P 1\",\"1.5\",\"2.5\"\r", {"P 1", "", "1.5", "2.5", "0.000"}},
      {ExchangeFormat::kScs2002, "1\r\nP1\r\nC1\r\n12.5\r\n2\r\n3\r\nE", {"P1", "C1", "12.500", "2.000", "3.000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatName(c.format));
    const ReadResult read = ReadCoordinateText(c.bytes, c.format);
    ASSERT_EQ(read.status, ReadStatus::kRead);
    EXPECT_EQ(Points(read), std::vector<Fields>{c.point});
  }
}

TEST(ReadCoordinateText, Failures) {
  struct Case {
    ExchangeFormat format;
    std::string bytes;
    ReadStatus status;
    std::string detail;
  };
  const Case cases[] = {
      {ExchangeFormat::kSv300, "1,P1,,1,2,3\r\n\r\n2,P2,,1,2,3", ReadStatus::kImportError,
       "line 2: an SV300 line holds no comma"},
      {ExchangeFormat::kSv300, "", ReadStatus::kRead, ""},  // no line at all: nothing to refuse
      {ExchangeFormat::kCsv, "P1,1,2,3\r\nABCDEFGHIJ,1,2,3", ReadStatus::kImportError,
       "line 2: a value too long for its field (name or code over 9 characters, coordinate over 12)"},
      {ExchangeFormat::kScs2002, "01\r\nP1\r\n\r\n1\r\n2\r\n3\r\nE", ReadStatus::kLayoutMismatch, ""},
      {ExchangeFormat::kScs2002, "", ReadStatus::kLayoutMismatch, ""},  // what 0 points write
      {ExchangeFormat::kScs2002, "1\r\nABCDEFGHIJ\r\n\r\n1\r\n2\r\n3\r\nE", ReadStatus::kImportError,
       "point 1: a name or feature code longer than 9 characters"},
      {ExchangeFormat::kDxf, "0\r\nSECTION", ReadStatus::kImportError, "DXF files cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const ReadResult read = ReadCoordinateText(c.bytes, c.format);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.detail, c.detail);
    EXPECT_FALSE(read.io_failure);
    if (c.status != ReadStatus::kRead) {
      EXPECT_TRUE(read.lines.empty());
    }
  }
}

std::string ManyLines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

TEST(ReadCoordinateText, KeepsTheFirst3072Lines) {
  std::string text;
  for (int i = 1; i <= 3073; ++i) text += "P" + std::to_string(i) + ",C,1,2,3\r\n";
  const ReadResult read = ReadCoordinateText(text, ExchangeFormat::kCass);
  ASSERT_EQ(read.status, ReadStatus::kRead);
  ASSERT_EQ(read.lines.size(), 3072u);
  EXPECT_EQ(PointLineName(read.lines.front()), "P1");
  EXPECT_EQ(PointLineName(read.lines.back()), "P3072");
}

TEST(ReadCoordinateText, LinesAfterTheLastRowCannotFailTheRead) {
  // They are dropped before any line is converted.
  ReadResult read = ReadCoordinateText(ManyLines(3072, "1,P,,1,2,3") + "\r\n", ExchangeFormat::kSv300);
  EXPECT_EQ(read.status, ReadStatus::kRead);
  EXPECT_EQ(read.lines.size(), 3072u);
  read = ReadCoordinateText(ManyLines(3072, "P,1,2,3") + "ABCDEFGHIJ,1,2,3", ExchangeFormat::kCsv);
  EXPECT_EQ(read.status, ReadStatus::kRead);
  // One line earlier it is a row, and fails.
  read = ReadCoordinateText(ManyLines(3071, "P,1,2,3") + "ABCDEFGHIJ,1,2,3", ExchangeFormat::kCsv);
  EXPECT_EQ(read.status, ReadStatus::kImportError);
  EXPECT_EQ(read.detail.substr(0, 10), "line 3072:");
}

TEST(ReadCoordinateText, Scs2002KeepsTheFirst3072Points) {
  std::string text = "3073\r\n";
  for (int i = 1; i <= 3073; ++i) text += "P" + std::to_string(i) + "\r\n\r\n1\r\n2\r\n3\r\n";
  text += "E";
  const ReadResult read = ReadCoordinateText(text, ExchangeFormat::kScs2002);
  ASSERT_EQ(read.status, ReadStatus::kRead);
  ASSERT_EQ(read.lines.size(), 3072u);
  EXPECT_EQ(PointLineName(read.lines.back()), "P3072");
}

// A file read as an import reads it: its bytes whole, then its lines in
// the format; the file's own failure when it cannot be read.
ReadResult ReadFileIn(const std::string& path, ExchangeFormat format) {
  std::string bytes;
  const ReadResult read = ReadFileBytes(path, bytes);
  return read.status == ReadStatus::kRead ? ReadCoordinateText(bytes, format) : read;
}

TEST(ReadFileBytes, ReadsTheFilesOfOtherPrograms) {
  ReadResult read = ReadFileIn(Data("cass_blank_inside_field.dat"), ExchangeFormat::kCass);
  ASSERT_EQ(read.status, ReadStatus::kRead);
  EXPECT_EQ(Points(read), (std::vector<Fields>{
                              {"P1", "C1", "2000.5", "1234567.123", "3"},
                              {"P2", "", "2", "10000000", "0"},  // last field: the bound fails
                              {"", "", "0", "0", "0"},           // an empty line
                              {"", "", "0", "0", "0"},           // nine characters, no comma
                          }));

  read = ReadFileIn(Data("csv_head_line_and_quotes.csv"), ExchangeFormat::kCsv);
  ASSERT_EQ(read.status, ReadStatus::kRead);
  EXPECT_EQ(Points(read), (std::vector<Fields>{
                              {"name", "", "N", "E", "Z"},
                              {"P 1", "", "1.5", "2.5", "0.000"},
                              {"Q\"1", "C,1", "1", "2", "3"},
                          }));

  read = ReadFileIn(Data("scs2002_one_point.dat"), ExchangeFormat::kScs2002);
  ASSERT_EQ(read.status, ReadStatus::kRead);
  EXPECT_EQ(Points(read), (std::vector<Fields>{{"P1", "TREE", "1234.500", "0.000", "-3.000"}}));

  read = ReadFileIn(Data("scs2002_count_with_leading_zero.dat"), ExchangeFormat::kScs2002);
  EXPECT_EQ(read.status, ReadStatus::kLayoutMismatch);

  read = ReadFileIn(Data("sv300_empty_line_at_end.dat"), ExchangeFormat::kSv300);
  EXPECT_EQ(read.status, ReadStatus::kImportError);
  EXPECT_EQ(read.detail, "line 3: an SV300 line holds no comma");
  EXPECT_FALSE(read.io_failure);
}

TEST(ReadFileBytes, UnreadableFiles) {
  const std::string missing = Data("no_such_file.dat");
  ReadResult read = ReadFileIn(missing, ExchangeFormat::kBdt);
  EXPECT_EQ(read.status, ReadStatus::kImportError);
  EXPECT_TRUE(read.io_failure);
  EXPECT_EQ(read.detail, "cannot open " + missing);

  read = ReadFileIn(RAF_TEST_DATA, ExchangeFormat::kBdt);
  EXPECT_EQ(read.status, ReadStatus::kImportError);
  EXPECT_TRUE(read.io_failure);
  EXPECT_NE(read.detail.find("folder"), std::string::npos);

  read = ReadFileIn("", ExchangeFormat::kBdt);
  EXPECT_EQ(read.status, ReadStatus::kImportError);
  EXPECT_TRUE(read.io_failure);
}

TEST(RowsFromLines, NameCoordinatesAndCode) {
  const std::vector<PointRow> rows =
      RowsFromLines({*MakePointLine("P1", "TREE", "1.5", "2.5", "3.5"), "", "P2"});
  EXPECT_EQ(rows, (std::vector<PointRow>{
                      {"P1", "1.5", "2.5", "3.5", "TREE"}, {"", "", "", "", ""}, {"P2", "", "", "", ""}}));
}

}  // namespace
}  // namespace raf
