// South NTS raw data (.dat), as NTS total stations download it: each record
// two lines, the first its type, name, height and code, the second the kind
// of its data and the data, comma-separated after a blank:
//
//   STA ST001,1.205,AD    a station          XYZ ...        its coordinates
//   BKB BS001,45.2526,50.0000                a backsight
//   BS BS001,1.800        its target         HVD ha,va,sd
//   SC A1,1.800,CODE1     coordinate data    NEZ n,e,z  (or ENZ e,n,z)
//   SD A2,1.800,CODE1     distance data      HVD ha,va,sd
//   SA A3,1.800,CODE1     angle data         HV ha,va
//   NOTE text
//
// The NEZ and ENZ lines are read, each named by the record line before it;
// HVD and HV are observations, never reduced, and a file of those alone is
// refused. The station's XYZ, whose order the file does not state, and every
// other line are passed over.
#include <array>

#include "interchange/formats/instrument.h"
#include "interchange/split_file_lines.h"
#include "records/point_line.h"

namespace raf {
namespace {

constexpr std::array<std::string_view, 14> kKeywords = {
    "STA", "XYZ", "BKB", "BS", "HVD", "SC", "NEZ", "ENZ", "SD", "SA", "HV", "NOTE", "JOB", "DATE"};

bool Known(std::string_view keyword) {
  for (std::string_view k : kKeywords) {
    if (keyword == k) return true;
  }
  return false;
}

bool NtsSignature(std::string_view bytes) {
  bool own = false;
  for (std::string_view line : FirstLines(bytes, 8)) {
    const std::optional<KeywordLine> parsed = ParseKeywordLine(line);
    if (!parsed || !Known(parsed->keyword)) return false;
    const std::string_view k = parsed->keyword;
    own |= k == "STA" || k == "SC" || k == "SA" || k == "HVD" || k == "NEZ" || k == "ENZ";
  }
  return own;
}

void NtsScan(std::string_view bytes, InstrumentScan& scan) {
  scan.file = InstrumentFile::kNts;
  FileLines lines(bytes);
  int number = 0;
  std::optional<std::string> owner;
  for (std::string_view line; lines.Next(line);) {
    ++number;
    if (TrimView(line).empty()) continue;
    const std::optional<KeywordLine> parsed = ParseKeywordLine(line);
    const std::string_view key = parsed ? parsed->keyword : std::string_view();
    const auto field = [&](size_t k) {
      return parsed && k < parsed->fields.size() ? std::string(parsed->fields[k]) : std::string();
    };
    if (key == "NEZ" || key == "ENZ") {
      InstrumentPoint point;
      point.line = number;
      point.name = owner.value_or("");
      const bool north_first = key == "NEZ";
      point.n = field(north_first ? 0 : 1);
      point.e = field(north_first ? 1 : 0);
      point.z = field(2);
      scan.Add(std::move(point));
    } else if (key == "HVD") {
      scan.Observed(number, std::string(key), Observation::kAnglesAndDistance);
    } else if (key == "HV") {
      scan.Observed(number, std::string(key), Observation::kAngles);
    } else if (key == "BKB") {
      scan.Observed(number, std::string(key), Observation::kBacksight);
    } else {
      scan.Passed(number);
    }
    if (key == "STA" || key == "SC" || key == "SD" || key == "SA" || key == "BS") {
      owner = field(0);
    } else {
      owner.reset();
    }
  }
}

}  // namespace

extern const InstrumentFormat kNtsInstrument;
const InstrumentFormat kNtsInstrument = {ExchangeFormat::kNts, NtsSignature, NtsScan};

extern const FormatEntry kNtsFormat;
const FormatEntry kNtsFormat = InstrumentEntry(ExchangeFormat::kNts, "nts", "NTS",
                                               "南方 NTS 原始数据文件(*.dat)", "*.dat", "dat");

}  // namespace raf
