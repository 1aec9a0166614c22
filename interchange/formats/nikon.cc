// Nikon RAW V2.00: one record a line, comma-separated, the first field the
// record type. The file names its format in a comment record:
//
//   CO,Nikon RAW data format V2.00
//   UP|MP|CC|RE,pt,pt id,N,E,Z,code   a coordinate record (uploaded, keyed
//                                     in, calculated, resection)
//   ST,stn,stn id,bs,bs id,hi,az,ha   a station and its backsight
//   SS|CP,pt,pt id,ht,sd,ha,va,...    an observation; F1 and F2 the backsight's
//
// The coordinate records are read (the name the point number, or its id when
// that is empty); observations are never reduced, and a file of those alone
// is refused. Comments and every other record are passed over.
#include <array>

#include "interchange/formats/instrument.h"
#include "interchange/split_file_lines.h"
#include "records/point_line.h"

namespace raf {
namespace {

bool NikonSignature(std::string_view bytes) {
  for (std::string_view line : FirstLines(bytes, 4)) {
    line = TrimView(line);
    if (line.starts_with("CO,Nikon RAW data format V2.00")) return true;
  }
  return false;
}

bool OneOf(std::string_view type, std::initializer_list<std::string_view> types) {
  for (std::string_view t : types) {
    if (type == t) return true;
  }
  return false;
}

void NikonRecord(InstrumentScan& scan, int number, std::string_view type,
                 const std::vector<std::string_view>& fields) {
  if (OneOf(type, {"SS", "CP"})) {
    scan.Observed(number, std::string(type), Observation::kAnglesAndDistance);
    return;
  }
  if (OneOf(type, {"ST", "F1", "F2"})) {
    scan.Observed(number, std::string(type), Observation::kBacksight);
    return;
  }
  if (!OneOf(type, {"UP", "MP", "CC", "RE"})) {
    scan.Passed(number);
    return;
  }
  const auto field = [&](size_t k) {
    return k < fields.size() ? std::string(TrimView(fields[k])) : std::string();
  };
  InstrumentPoint point;
  point.line = number;
  point.name = field(1).empty() ? field(2) : field(1);
  point.n = field(3);
  point.e = field(4);
  point.z = field(5);
  scan.Add(std::move(point));
}

void NikonScan(std::string_view bytes, InstrumentScan& scan) {
  ScanCommaRecords(bytes, InstrumentFile::kNikonRaw, NikonRecord, scan);
}

}  // namespace

extern const InstrumentFormat kNikonInstrument;
const InstrumentFormat kNikonInstrument = {ExchangeFormat::kNikon, NikonSignature, NikonScan};

extern const FormatEntry kNikonFormat;
const FormatEntry kNikonFormat =
    InstrumentEntry(ExchangeFormat::kNikon, "nikon", "RAW", "尼康 RAW 文件(*.raw)", "*.raw", "raw");

}  // namespace raf
