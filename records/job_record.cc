#include "records/job_record.h"

#include <cstdio>

#include "interchange/three_decimals.h"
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
std::string TextAt(const JobRecord& r, size_t at) {
  size_t length = 0;
  while (length < kTextField && r[at + length] != 0) ++length;
  return std::string(reinterpret_cast<const char*>(r.data() + at), length);
}

std::string RealAt(const JobRecord& r, size_t at) { return RealText(FromImageFloat(r.data() + at)); }

std::string AngleAt(const JobRecord& r, size_t at) {
  return AngleText(static_cast<uint32_t>(FromImage32(r.data() + at)));
}

std::string FixedAt(const JobRecord& r, size_t at) { return FixedText(ReadFixed(r.data() + at)); }

// N, E and Z starting at at, each "," and its FixedText.
std::string Coordinates(const JobRecord& r, size_t at) {
  return "," + FixedAt(r, at) + "," + FixedAt(r, at + 6) + "," + FixedAt(r, at + 12);
}

}  // namespace

std::string AngleText(uint32_t seconds) {
  const unsigned s = seconds % 60;
  const unsigned m = (seconds / 60) % 60;
  const unsigned d = static_cast<uint16_t>(seconds / 3600);
  char text[32];
  std::snprintf(text, sizeof text, "%u.%02u%02u", d, m, s);
  return text;
}

std::string RealText(float value) { return ThreeDecimals(static_cast<double>(value)); }

std::string RecordLine(const JobRecord& r) {
  std::string line;
  switch (r[0]) {
    case static_cast<uint8_t>(RecordKind::kCrd):
      line = "CRD:  " + TextAt(r, kNameAt) + "," + RealAt(r, kReal1At) + Coordinates(r, kCrdNorthAt);
      break;
    case static_cast<uint8_t>(RecordKind::kStn):
      line = "STN:  " + TextAt(r, kNameAt) + "," + RealAt(r, kReal1At) + Coordinates(r, kCrdNorthAt);
      break;
    case static_cast<uint8_t>(RecordKind::kDist):
      line = "DIST: " + TextAt(r, kNameAt) + "," + RealAt(r, kReal1At) + "," + AngleAt(r, kAngle2At) +
             "," + AngleAt(r, kAngle1At) + "," + RealAt(r, kReal2At);
      break;
    case static_cast<uint8_t>(RecordKind::kAng):
      line = "ANG:  " + TextAt(r, kNameAt) + "," + RealAt(r, kReal1At) + "," + AngleAt(r, kAngle2At) +
             "," + AngleAt(r, kAngle1At);
      break;
    case static_cast<uint8_t>(RecordKind::kBkb):
      line = "BKB:  " + TextAt(r, kNameAt) + "," + RealAt(r, kReal1At) + "," + AngleAt(r, kAngle1At) +
             "," + AngleAt(r, kAngle2At);
      break;
    case static_cast<uint8_t>(RecordKind::kPt):
      // A PT line never shows a code: PT records carry none.
      return "PT:   " + TextAt(r, kNameAt) + Coordinates(r, kPtNorthAt);
    default:
      return "Unknown Record";
  }
  if (r[kCodeAt] != 0) line += "," + TextAt(r, kCodeAt);
  return line;
}

std::optional<PointLine> RecordPointLine(const JobRecord& r) {
  switch (r[0]) {
    case static_cast<uint8_t>(RecordKind::kPt):
      return MakePointLine(TextAt(r, kNameAt), "", FixedAt(r, kPtNorthAt), FixedAt(r, kPtNorthAt + 6),
                           FixedAt(r, kPtNorthAt + 12));
    case static_cast<uint8_t>(RecordKind::kCrd):
    case static_cast<uint8_t>(RecordKind::kStn):
      return MakePointLine(TextAt(r, kNameAt), TextAt(r, kCodeAt), FixedAt(r, kCrdNorthAt),
                           FixedAt(r, kCrdNorthAt + 6), FixedAt(r, kCrdNorthAt + 12));
    default:
      return std::nullopt;
  }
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

}  // namespace raf
