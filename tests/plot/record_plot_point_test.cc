// The plotted point of a record, taken straight from its stored values,
// held against the way through text it replaces: the record's point line,
// its N and E fields read back as numbers. Both must give the same bits,
// the same label, the same mark, and no point for the same records.
#include "plot/record_plot_point.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/decimal_prefix.h"
#include "records/job_record.h"
#include "records/point_line.h"

namespace raf {
namespace {

// The plotted point as it was found through the point line's texts.
std::optional<PlotPoint> ThroughText(const JobRecord& record) {
  const RecordKind kind = static_cast<RecordKind>(record[0]);
  if (kind != RecordKind::kCrd && kind != RecordKind::kStn && kind != RecordKind::kPt) {
    return std::nullopt;
  }
  const std::optional<PointLine> line = RecordPointLine(record);
  if (!line) return std::nullopt;
  std::optional<PlotPoint> point =
      PlotPointFromTexts(PointLineName(*line), PointLineN(*line), PointLineE(*line));
  if (point && kind == RecordKind::kStn) point->mark = PlotMark::kStation;
  return point;
}

// A coordinate through text: FixedText in a point line's field, read back.
std::optional<double> CoordinateThroughText(FixedValue value) {
  const std::optional<PointLine> line = MakePointLine("P", "", FixedText(value), "0", "0");
  if (!line) return std::nullopt;
  return DecimalPrefix(PointLineN(*line));
}

JobRecord Record(RecordKind kind, std::string_view name, FixedValue n, FixedValue e, FixedValue z,
                 std::string_view code = "") {
  if (kind == RecordKind::kPt) return PointRecord(name, n, e, z);
  JobRecord r{};
  r[0] = static_cast<uint8_t>(kind);
  for (size_t i = 0; i < name.size() && i < 9; ++i) r[1 + i] = static_cast<uint8_t>(name[i]);
  for (size_t i = 0; i < code.size() && i < 9; ++i) r[10 + i] = static_cast<uint8_t>(code[i]);
  WriteFixed(n, r.data() + 23);
  WriteFixed(e, r.data() + 29);
  WriteFixed(z, r.data() + 35);
  return r;
}

std::string Describe(FixedValue v) {
  return "(" + std::to_string(v.whole) + ", " + std::to_string(v.thousandths) + ")";
}

void ExpectSamePoint(const JobRecord& record) {
  const std::optional<PlotPoint> direct = RecordPlotPoint(record);
  const std::optional<PlotPoint> text = ThroughText(record);
  ASSERT_EQ(direct.has_value(), text.has_value());
  if (!direct) return;
  EXPECT_EQ(std::bit_cast<uint64_t>(direct->n), std::bit_cast<uint64_t>(text->n));
  EXPECT_EQ(std::bit_cast<uint64_t>(direct->e), std::bit_cast<uint64_t>(text->e));
  EXPECT_EQ(direct->label, text->label);
  EXPECT_EQ(direct->mark, text->mark);
  EXPECT_EQ(direct->flagged, text->flagged);
  EXPECT_EQ(direct->row, text->row);
}

void ExpectSameCoordinate(FixedValue v) {
  const std::optional<double> direct = PlotCoordinate(v);
  const std::optional<double> text = CoordinateThroughText(v);
  ASSERT_EQ(direct.has_value(), text.has_value()) << Describe(v) << " " << FixedText(v);
  if (direct) {
    EXPECT_EQ(std::bit_cast<uint64_t>(*direct), std::bit_cast<uint64_t>(*text))
        << Describe(v) << " " << FixedText(v);
  }
}

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

// Zero, both signs, the three decimals, the ends of the range the texts
// hold, the field's limits beyond it, and damaged values: thousandths past
// 999 or signed unlike the whole part.
const FixedValue kValues[] = {
    {0, 0},          {0, 1},           {0, -1},          {0, 10},           {0, -10},
    {0, 999},        {0, -999},        {0, -500},        {1, 0},            {-1, 0},
    {1, 1},          {-1, -1},         {12, 345},        {-12, -345},       {100, 5},
    {-100, -50},     {123456, 789},    {-123456, -789},  {1234567, 890},    {9999999, 999},
    {-999999, -999}, {9999999, 0},     {-999999, 0},     {10000000, 0},     {12345678, 123},
    {99999999, 999}, {-1000000, -1},   {-9999999, -999}, {100000000, 0},    {-10000000, 0},
    {kInt32Max, 32767}, {kInt32Min, -32768}, {kInt32Max, 0}, {kInt32Min, 0}, {5, -500},
    {-5, 500},       {0, 1000},        {0, -1000},       {7, 32767},        {-7, -32768},
    {0, -32768},     {0, 32767},       {1234567, 1000},  {123456, 32767},   {-12345, -32768},
    {9999999, -1},   {-999999, 1},     {1234567, -32768},
};

TEST(PlotCoordinate, IsTheNumberOfTheTextInThePointLine) {
  for (const FixedValue& v : kValues) ExpectSameCoordinate(v);
  // Every thousandths an image can hold, beside whole parts near zero, at
  // the ends of the range and past them.
  for (const int32_t whole : {0, 1, -1, 42, -42, 7654321, -654321, 9999999, -999999, 12345678,
                              -1234567, 99999999, 100000000}) {
    for (int t = std::numeric_limits<int16_t>::min(); t <= std::numeric_limits<int16_t>::max(); ++t) {
      ExpectSameCoordinate({whole, static_cast<int16_t>(t)});
    }
  }
}

TEST(PlotCoordinate, Values) {
  struct Case {
    FixedValue value;
    std::optional<double> number;
  };
  const Case cases[] = {
      {{0, 0}, 0.0},
      {{0, -500}, -0.5},
      {{-12, -345}, -12.345},
      {{12, 345}, 12.345},
      {{9999999, 999}, 9999999.999},
      {{-999999, -999}, -999999.999},
      {{12345678, 123}, 12345678.12},  // 12 characters: the field reads 11
      {{123456789, 0}, std::nullopt},  // 13: longer than the field
      {{5, -500}, 5.5},                // the text shows the thousandths' magnitude
      {{0, 1234}, 0.1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.value));
    const std::optional<double> got = PlotCoordinate(c.value);
    ASSERT_EQ(got.has_value(), c.number.has_value());
    // The bits: the double nearest the decimal, and 0 without a sign.
    if (got) {
      EXPECT_EQ(std::bit_cast<uint64_t>(*got), std::bit_cast<uint64_t>(*c.number)) << *got;
    }
  }
}

TEST(RecordPlotPoint, SameAsThroughTheTextsForEveryKindAndField) {
  const FixedValue other{100, 250};
  for (const RecordKind kind : {RecordKind::kCrd, RecordKind::kStn, RecordKind::kPt}) {
    for (const FixedValue& v : kValues) {
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " " + Describe(v));
      ExpectSamePoint(Record(kind, "A1", v, other, other, "C"));
      ExpectSamePoint(Record(kind, "A1", other, v, other, "C"));
      ExpectSamePoint(Record(kind, "A1", other, other, v, "C"));  // Z: drawn never, fitting always
      ExpectSamePoint(Record(kind, "A1", v, v, v, "C"));
    }
  }
}

TEST(RecordPlotPoint, LabelsAndMarks) {
  struct Case {
    RecordKind kind;
    std::string name;
    std::string label;
    PlotMark mark;
  };
  const Case cases[] = {
      {RecordKind::kCrd, "A1", "A1", PlotMark::kPoint},
      {RecordKind::kStn, "S1", "S1", PlotMark::kStation},
      {RecordKind::kPt, "P1", "P1", PlotMark::kPoint},
      {RecordKind::kCrd, " AB \x1f", "AB", PlotMark::kPoint},    // trimmed like the line
      {RecordKind::kStn, "123456789", "12345678", PlotMark::kStation},  // 9 bytes, 8 read
      {RecordKind::kCrd, "\xb2\xe2&", "\xb2\xe2&", PlotMark::kPoint},   // code page 936 bytes
      {RecordKind::kCrd, "", "", PlotMark::kPoint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JobRecord record = Record(c.kind, c.name, {10, 0}, {-20, -5}, {0, 0}, "CODE");
    ExpectSamePoint(record);
    const std::optional<PlotPoint> point = RecordPlotPoint(record);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->label, c.label);
    EXPECT_EQ(point->mark, c.mark);
    EXPECT_EQ(point->n, 10.0);
    EXPECT_EQ(point->e, -20.005);
  }
}

TEST(RecordPlotPoint, OtherKindsHaveNone) {
  for (const int kind : {1, 2, 5, 6, 200, 255}) {
    JobRecord r{};
    r[0] = static_cast<uint8_t>(kind);
    r[1] = 'X';
    EXPECT_FALSE(RecordPlotPoint(r)) << kind;
    ExpectSamePoint(r);
  }
}

}  // namespace
}  // namespace raf
