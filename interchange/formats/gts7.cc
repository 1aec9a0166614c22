// Topcon GTS-7 raw data: one record a line, a keyword, a blank and
// comma-separated fields:
//
//   JOB name,description  INST ...  UNITS M,D   (UNITS F: feet, refused)
//   STN pt,hi,code        a station, the record the XYZ after it belongs to
//   XYZ e,n,z             the coordinates of the record before it: X east,
//                         Y north, Z height
//   BKB pt,az,ha          a backsight
//   SS pt,ht,code         a target, then its observation:
//   HV ha,va  SD ha,va,sd  HD ha,hd,dh
//
// The XYZ records are read, each named by the STN, SS or PT record before
// it; observations are never reduced, and a file of those alone is
// refused. Every other record is passed over.
#include <array>

#include "interchange/formats/instrument.h"
#include "interchange/split_file_lines.h"
#include "records/point_line.h"

namespace raf {
namespace {

constexpr std::array<std::string_view, 17> kKeywords = {
    "JOB", "DATE", "NAME", "INST", "UNITS", "SCALE", "ATMOS", "STN", "XYZ",
    "BKB", "BS",   "SS",   "HV",   "SD",    "HD",    "OFFSET", "NOTE"};

bool Known(std::string_view keyword) {
  for (std::string_view k : kKeywords) {
    if (keyword == k) return true;
  }
  return keyword == "PT";
}

bool Gts7Signature(std::string_view bytes) {
  const std::vector<std::string_view> lines = FirstLines(bytes, 8);
  bool own = false;
  for (std::string_view line : lines) {
    const std::optional<KeywordLine> parsed = ParseKeywordLine(line);
    if (!parsed || !Known(parsed->keyword)) return false;
    own |= parsed->keyword == "STN" || parsed->keyword == "SS" || parsed->keyword == "JOB" ||
           parsed->keyword == "INST" || parsed->keyword == "UNITS";
  }
  return own;
}

void Gts7Scan(std::string_view bytes, InstrumentScan& scan) {
  scan.file = InstrumentFile::kGts7;
  FileLines lines(bytes);
  int number = 0;
  std::optional<std::string> owner;  // the name of the record an XYZ belongs to
  for (std::string_view line; lines.Next(line);) {
    ++number;
    if (TrimView(line).empty()) continue;
    const std::optional<KeywordLine> parsed = ParseKeywordLine(line);
    if (!parsed) {
      scan.Passed(number);
      owner.reset();
      continue;
    }
    const std::string_view key = parsed->keyword;
    const auto field = [&](size_t k) {
      return k < parsed->fields.size() ? std::string(parsed->fields[k]) : std::string();
    };
    if (key == "XYZ") {
      InstrumentPoint point;
      point.line = number;
      point.name = owner.value_or("");
      point.e = field(0);
      point.n = field(1);
      point.z = field(2);
      scan.Add(std::move(point));
      owner.reset();
      continue;
    }
    if (key == "UNITS" && field(0) == "F" && scan.feet_line == 0) scan.feet_line = number;
    if (key == "HV") {
      scan.Observed(number, std::string(key), Observation::kAngles);
    } else if (key == "SD" || key == "HD") {
      scan.Observed(number, std::string(key), Observation::kAnglesAndDistance);
    } else if (key == "BKB") {
      scan.Observed(number, std::string(key), Observation::kBacksight);
    } else if (key != "UNITS") {
      scan.Passed(number);
    }
    if (key == "STN" || key == "SS" || key == "PT") {
      owner = field(0);
    } else {
      owner.reset();
    }
  }
}

}  // namespace

extern const InstrumentFormat kGts7Instrument;
const InstrumentFormat kGts7Instrument = {ExchangeFormat::kGts7, Gts7Signature, Gts7Scan};

extern const FormatEntry kGts7Format;
const FormatEntry kGts7Format = InstrumentEntry(ExchangeFormat::kGts7, "gts7", "GTS-7",
                                                "拓普康 GTS-7 文件(*.gt7)", "*.gt7", "gt7");

}  // namespace raf
