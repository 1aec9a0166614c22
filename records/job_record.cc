#include "records/job_record.h"

#include <charconv>
#include <string_view>

#include "records/three_decimals.h"
#include "store/byte_order.h"

namespace raf {
namespace {

// Offsets inside a record.
constexpr size_t kNameAt = 1;
constexpr size_t kCodeAt = 10;
constexpr size_t kTextField = 9;
constexpr size_t kReal1At = 19;
constexpr size_t kReal2At = 23;
constexpr size_t kAngle1At = 27;
constexpr size_t kAngle2At = 31;
constexpr size_t kPtNorthAt = 19;    // PT: N, E, Z at 19, 25, 31
constexpr size_t kCrdNorthAt = 23;   // CRD, STN: N, E, Z at 23, 29, 35

// A zero-ended text of at most 9 bytes; without a zero, all 9.
std::string_view TextAt(const JobRecord& r, size_t at) {
  size_t length = 0;
  while (length < kTextField && r[at + length] != 0) ++length;
  return std::string_view(reinterpret_cast<const char*>(r.data() + at), length);
}

// The pieces of a viewer line, each after a ",".
void AddText(std::string& line, const JobRecord& r, size_t at) { (line += ',') += TextAt(r, at); }
// Two digits, with a leading 0.
char* TwoDigits(char* p, unsigned value) {
  *p++ = static_cast<char>('0' + value / 10);
  *p++ = static_cast<char>('0' + value % 10);
  return p;
}

// "%u.%02u%02u" into text[0..16): at most 65535.5959. The end is returned.
char* AngleTo(char* text, uint32_t seconds) {
  const unsigned s = seconds % 60;
  const unsigned m = (seconds / 60) % 60;
  const unsigned d = static_cast<uint16_t>(seconds / 3600);
  char* p = std::to_chars(text, text + 16, d).ptr;
  *p++ = '.';
  return TwoDigits(TwoDigits(p, m), s);
}

void AddReal(std::string& line, const JobRecord& r, size_t at) {
  line += ',';
  AppendThreeDecimals(line, static_cast<double>(FromImageFloat(r.data() + at)));
}
void AddAngle(std::string& line, const JobRecord& r, size_t at) {
  char text[16];
  line += ',';
  line.append(text, AngleTo(text, static_cast<uint32_t>(FromImage32(r.data() + at))));
}
// N, E and Z starting at at.
void AddCoordinates(std::string& line, const JobRecord& r, size_t at) {
  for (size_t k = 0; k < 3; ++k) {
    line += ',';
    AppendFixedText(line, ReadFixed(r.data() + at + 6 * k));
  }
}

}  // namespace

std::string AngleText(uint32_t seconds) {
  char text[16];
  return std::string(text, AngleTo(text, seconds));
}

std::string RealText(float value) { return ThreeDecimals(static_cast<double>(value)); }

std::string RecordLine(const JobRecord& r) {
  std::string line;
  line.reserve(80);
  AppendRecordLine(line, r);
  return line;
}

void AppendRecordLine(std::string& line, const JobRecord& r) {
  // The kind and the name.
  const auto head = [&](const char* kind) { (line += kind) += TextAt(r, kNameAt); };
  switch (r[0]) {
    case static_cast<uint8_t>(RecordKind::kCrd):
    case static_cast<uint8_t>(RecordKind::kStn):
      head(r[0] == static_cast<uint8_t>(RecordKind::kCrd) ? "CRD:  " : "STN:  ");
      AddReal(line, r, kReal1At);
      AddCoordinates(line, r, kCrdNorthAt);
      break;
    case static_cast<uint8_t>(RecordKind::kDist):
      head("DIST: ");
      AddReal(line, r, kReal1At);
      AddAngle(line, r, kAngle2At);
      AddAngle(line, r, kAngle1At);
      AddReal(line, r, kReal2At);
      break;
    case static_cast<uint8_t>(RecordKind::kAng):
      head("ANG:  ");
      AddReal(line, r, kReal1At);
      AddAngle(line, r, kAngle2At);
      AddAngle(line, r, kAngle1At);
      break;
    case static_cast<uint8_t>(RecordKind::kBkb):
      head("BKB:  ");
      AddReal(line, r, kReal1At);
      AddAngle(line, r, kAngle1At);
      AddAngle(line, r, kAngle2At);
      break;
    case static_cast<uint8_t>(RecordKind::kPt):
      // A PT line never shows a code: PT records carry none.
      head("PT:   ");
      AddCoordinates(line, r, kPtNorthAt);
      return;
    default:
      line += "Unknown Record";
      return;
  }
  if (r[kCodeAt] != 0) AddText(line, r, kCodeAt);
}

std::optional<RecordPoint> RecordPointValues(const JobRecord& r) {
  const auto at = [&r](RecordKind kind, std::string_view code, size_t north) {
    return RecordPoint{kind, TextAt(r, kNameAt), code, ReadFixed(r.data() + north),
                       ReadFixed(r.data() + north + 6), ReadFixed(r.data() + north + 12)};
  };
  switch (r[0]) {
    case static_cast<uint8_t>(RecordKind::kPt):
      return at(RecordKind::kPt, "", kPtNorthAt);
    case static_cast<uint8_t>(RecordKind::kCrd):
    case static_cast<uint8_t>(RecordKind::kStn):
      return at(static_cast<RecordKind>(r[0]), TextAt(r, kCodeAt), kCrdNorthAt);
    default:
      return std::nullopt;
  }
}

std::optional<PointLine> RecordPointLine(const JobRecord& r) {
  const std::optional<RecordPoint> point = RecordPointValues(r);
  if (!point) return std::nullopt;
  return MakePointLine(point->name, point->code, FixedText(point->n), FixedText(point->e),
                       FixedText(point->z));
}

JobRecord PointRecord(std::string_view name, FixedValue n, FixedValue e, FixedValue z) {
  JobRecord r{};
  r[0] = static_cast<uint8_t>(RecordKind::kPt);
  for (size_t i = 0; i < name.size() && i < 8; ++i) r[kNameAt + i] = static_cast<uint8_t>(name[i]);
  WriteFixed(n, r.data() + kPtNorthAt);
  WriteFixed(e, r.data() + kPtNorthAt + 6);
  WriteFixed(z, r.data() + kPtNorthAt + 12);
  return r;
}

JobRecord PointRecord(const Point& point) {
  return PointRecord(point.name, point.n, point.e, point.z);
}

}  // namespace raf
