// The point line: its fixed widths, what the builder accepts and refuses,
// and what its fields read back from any text.
#include <gtest/gtest.h>

#include <string>

#include "records/point_line.h"
#include "tests/interchange/point_fields.h"

namespace raf {
namespace {

TEST(PointLine, EachValueIsPaddedToItsFieldIn54Characters) {
  const std::optional<PointLine> line = MakePointLine("P1", "", "100.000", "200.000", "10.000");
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ("P1" + std::string(16, ' ') + "100.000" + std::string(5, ' ') + "200.000" +
                std::string(5, ' ') + "10.000" + std::string(6, ' '),
            *line);
  EXPECT_EQ(54u, line->size());
}

TEST(PointLine, ItsFieldsReadBackTheValues) {
  const PointLine line = *MakePointLine("P1", "", "100.000", "200.000", "10.000");
  EXPECT_EQ((Fields{"P1", "", "100.000", "200.000", "10.000"}), ReadBack(line));
}

TEST(PointLine, ANameOfTheFieldWidthLosesItsLastCharacterAndALongerOneIsRefused) {
  const std::optional<PointLine> nine = MakePointLine("ABCDEFGHI", "", "1", "2", "3");
  ASSERT_TRUE(nine.has_value());
  EXPECT_EQ("ABCDEFGH", PointLineName(*nine));
  EXPECT_FALSE(MakePointLine("ABCDEFGHIJ", "", "1", "2", "3").has_value());
}

TEST(PointLine, ACoordinateOfTheFieldWidthLosesItsLastCharacterAndALongerOneIsRefused) {
  const std::optional<PointLine> twelve = MakePointLine("P", "", "10000000.000", "2", "3");
  ASSERT_TRUE(twelve.has_value());
  EXPECT_EQ("10000000.00", PointLineN(*twelve));
  EXPECT_FALSE(MakePointLine("P", "", "100000000.000", "2", "3").has_value());
  EXPECT_FALSE(MakePointLine("P", "", "1", "100000000.000", "3").has_value());
  EXPECT_FALSE(MakePointLine("P", "", "1", "2", "100000000.000").has_value());
}

TEST(PointLine, AnEmptyValueIsAFieldOfBlanks) {
  const PointLine line = *MakePointLine("P1", "", "1", "2", "");
  EXPECT_EQ(std::string(12, ' '), line.substr(42, 12));
  EXPECT_EQ(std::string(9, ' '), line.substr(9, 9));
  EXPECT_EQ("", PointLineZ(line));
  EXPECT_EQ("", PointLineCode(line));
}

TEST(PointLine, ABlankInsideAValueStays) {
  const PointLine line = *MakePointLine(" A B ", "C D", "1", "2", "3");
  EXPECT_EQ("A B", PointLineName(line));
  EXPECT_EQ("C D", PointLineCode(line));
}

TEST(PointLine, AShortTextReadsTheColumnsItHas) {
  const std::string eighteen = "NAME1234XCODE5678Y";
  ASSERT_EQ(18u, eighteen.size());
  EXPECT_EQ((Fields{"NAME1234", "CODE5678", "", "", ""}), ReadBack(eighteen));
  const std::string twenty_one = eighteen + "123";
  EXPECT_EQ((Fields{"NAME1234", "CODE5678", "123", "", ""}), ReadBack(twenty_one));
}

TEST(PointLine, TheEmptyTextReadsAsFiveEmptyTexts) {
  EXPECT_EQ((Fields{"", "", "", "", ""}), ReadBack(""));
}

}  // namespace
}  // namespace raf
