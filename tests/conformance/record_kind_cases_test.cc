// The job record kinds: angles and reals as the job viewer shows them, the
// viewer line of each kind, the point a record carries, and the point
// record this system writes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "records/job_record.h"
#include "store/byte_order.h"

namespace raf {
namespace {

// A record laid out field by field, as the instrument writes it.
struct RecordBytes {
  explicit RecordBytes(uint8_t kind) { r[0] = kind; }
  RecordBytes& Text(size_t at, const char* text) {
    std::memcpy(r.data() + at, text, std::strlen(text));
    return *this;
  }
  RecordBytes& Real(size_t at, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    ToImage32(static_cast<int32_t>(bits), r.data() + at);
    return *this;
  }
  RecordBytes& Angle(size_t at, uint32_t seconds) {
    ToImage32(static_cast<int32_t>(seconds), r.data() + at);
    return *this;
  }
  RecordBytes& Fixed(size_t at, int32_t whole, int16_t thousandths) {
    WriteFixed({whole, thousandths}, r.data() + at);
    return *this;
  }
  JobRecord r{};
};

TEST(AngleText, DegreesMinutesAndSecondsOfTheSecondsCount) {
  const struct {
    uint32_t seconds;
    const char* text;
  } cases[] = {{0, "0.0000"}, {3661, "1.0101"}, {45296, "12.3456"}, {1295999, "359.5959"}, {1296000, "360.0000"}};
  for (const auto& c : cases) EXPECT_EQ(c.text, AngleText(c.seconds)) << c.seconds;
}

TEST(RealText, ThreeDecimalsWithTheSign) {
  EXPECT_EQ("0.000", RealText(0.0f));
  EXPECT_EQ("1.500", RealText(1.5f));
  EXPECT_EQ("-0.250", RealText(-0.25f));
}

TEST(RecordLine, ACrdRecordWithoutACodeEndsWithZ) {
  const JobRecord r = RecordBytes(0).Text(1, "A1").Real(19, 1.6f).Fixed(23, 100, 0).Fixed(29, 200, 500).Fixed(35, 0, -250).r;
  EXPECT_EQ("CRD:  A1,1.600,100.000,200.500,-0.250", RecordLine(r));
}

TEST(RecordLine, ACrdRecordShowsItsValuesAndThenItsCode) {
  const JobRecord r = RecordBytes(0).Text(1, "A1").Text(10, "WALL").Real(19, 1.6f).Fixed(23, 100, 0).Fixed(29, 200, 500).Fixed(35, 0, -250).r;
  EXPECT_EQ("CRD:  A1,1.600,100.000,200.500,-0.250,WALL", RecordLine(r));
}

TEST(RecordLine, APtRecordShowsNoCodeAndItsPointCarriesNone) {
  const JobRecord r = RecordBytes(4).Text(1, "K7").Text(10, "TREE").Fixed(19, 1, 0).Fixed(25, 2, 0).Fixed(31, 3, 0).r;
  EXPECT_EQ("PT:   K7,1.000,2.000,3.000", RecordLine(r));
  const std::optional<PointLine> point = RecordPointLine(r);
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ("K7", PointLineName(*point));
  EXPECT_EQ("", PointLineCode(*point));
  EXPECT_EQ("1.000", PointLineN(*point));
  EXPECT_EQ("2.000", PointLineE(*point));
  EXPECT_EQ("3.000", PointLineZ(*point));
}

TEST(RecordLine, ABkbRecordShowsItsAnglesInStorageOrderAndAnAngRecordTheOtherWay) {
  RecordBytes bytes(5);
  bytes.Text(1, "B1").Real(19, 1.5f).Angle(27, 3661).Angle(31, 45296);
  EXPECT_EQ("BKB:  B1,1.500,1.0101,12.3456", RecordLine(bytes.r));
  bytes.r[0] = 2;  // ANG: the same bytes
  EXPECT_EQ("ANG:  B1,1.500,12.3456,1.0101", RecordLine(bytes.r));
}

TEST(RecordLine, AKindOf6OrMoreIsAnUnknownRecordWithoutAPoint) {
  const JobRecord r = RecordBytes(9).Text(1, "X").Fixed(19, 1, 0).r;
  EXPECT_EQ("Unknown Record", RecordLine(r));
  EXPECT_FALSE(RecordPointLine(r).has_value());
}

TEST(PointRecord, KeepsEightBytesOfTheNameAndZerosOutsideItsFields) {
  const JobRecord r = PointRecord("ABCDEFGHIJ", {1, 0}, {2, 0}, {3, 0});
  EXPECT_EQ(4, r[0]);
  EXPECT_EQ("ABCDEFGH", std::string(r.begin() + 1, r.begin() + 9));
  for (int i = 9; i <= 18; ++i) EXPECT_EQ(0, r[i]) << i;
  for (int i = 37; i <= 41; ++i) EXPECT_EQ(0, r[i]) << i;
  EXPECT_EQ((FixedValue{1, 0}), ReadFixed(r.data() + 19));
  EXPECT_EQ((FixedValue{3, 0}), ReadFixed(r.data() + 31));
}

}  // namespace
}  // namespace raf
