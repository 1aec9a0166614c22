// Carlson RW5 (SurvCE, SurvPC): one record a line, comma-separated; the
// first field the record type (two letters), each other field a header of
// one or two letters and its value, a note after "--":
//
//   JB,NMjob,DT06-27-2003,TM14:21:53      the job
//   MO,AD0,UN1,SF1.00000000,EC0,EO0.0     the mode: UN 0 feet, 1 metres, 2 US feet
//   SP,PN100,N 5000.0000,E 5000.0000,EL100.0000,--note   a stored point
//   SS,OP1,FP2,AR90.0000,ZE90.0000,SD10.000,--note      a sideshot
//
// Only the SP records are read (N, E and EL; a missing EL is 0). Sideshots,
// traverses and angle sets (SS, TR, BD, BR, FD, FR) and backsights (BK) are
// observations, never reduced; a file of those alone is refused. A mode in
// feet refuses the file. Every other record is passed over.
#include <array>

#include "interchange/formats/instrument.h"
#include "interchange/split_file_lines.h"
#include "records/point_line.h"

namespace raf {
namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// A record: two capitals, then fields that each open with a capital (a
// header) or are a note.
bool IsRecord(std::string_view line) {
  if (line.starts_with("--")) return true;
  if (line.size() < 3 || !IsUpper(line[0]) || !IsUpper(line[1]) || line[2] != ',') return false;
  const std::vector<std::string_view> fields = CommaFields(line);
  for (size_t i = 1; i < fields.size(); ++i) {
    if (fields[i].starts_with("--")) break;  // the note, commas and all
    if (fields[i].empty()) continue;
    if (!IsUpper(fields[i][0])) return false;
  }
  return true;
}

bool Rw5Signature(std::string_view bytes) {
  const std::vector<std::string_view> lines = FirstLines(bytes, 8);
  if (lines.empty()) return false;
  bool job = false;
  for (std::string_view line : lines) {
    if (!IsRecord(line)) return false;
    job |= line.starts_with("JB,NM") || line.starts_with("MO,");
  }
  return job;
}

// The value of the field with this header, nullopt when there is none.
std::optional<std::string_view> Field(const std::vector<std::string_view>& fields,
                                      std::string_view header) {
  for (size_t i = 1; i < fields.size(); ++i) {
    if (fields[i].starts_with("--")) break;  // the note, commas and all
    if (!fields[i].starts_with(header)) continue;
    std::string_view value = fields[i].substr(header.size());
    // "E" is not "EL": a header of one letter stands before a blank, a sign
    // or a digit.
    if (header.size() == 1 && !value.empty() && IsUpper(value[0])) continue;
    return TrimView(value);
  }
  return std::nullopt;
}

bool IsObservation(std::string_view type) {
  constexpr std::array<std::string_view, 7> kObservations = {"SS", "TR", "BD", "BR",
                                                             "FD", "FR", "BK"};
  for (std::string_view o : kObservations) {
    if (type == o) return true;
  }
  return false;
}

void Rw5Record(InstrumentScan& scan, int number, std::string_view type,
               const std::vector<std::string_view>& fields) {
  if (type == "MO") {
    const std::optional<std::string_view> unit = Field(fields, "UN");
    if (unit && (*unit == "0" || *unit == "2") && scan.feet_line == 0) scan.feet_line = number;
    return;
  }
  if (IsObservation(type)) {
    scan.Observed(number, std::string(type),
                  type == "BK" ? Observation::kBacksight : Observation::kAnglesAndDistance);
    return;
  }
  if (type != "SP") {
    scan.Passed(number);
    return;
  }
  InstrumentPoint point;
  point.line = number;
  point.name = std::string(Field(fields, "PN").value_or(""));
  point.n = std::string(Field(fields, "N").value_or(""));
  point.e = std::string(Field(fields, "E").value_or(""));
  point.z = std::string(Field(fields, "EL").value_or(""));
  scan.Add(std::move(point));
}

void Rw5Scan(std::string_view bytes, InstrumentScan& scan) {
  ScanCommaRecords(bytes, InstrumentFile::kRw5, Rw5Record, scan);
}

}  // namespace

extern const InstrumentFormat kRw5Instrument;
const InstrumentFormat kRw5Instrument = {ExchangeFormat::kRw5, Rw5Signature, Rw5Scan};

extern const FormatEntry kRw5Format;
const FormatEntry kRw5Format =
    InstrumentEntry(ExchangeFormat::kRw5, "rw5", "RW5", "卡尔森 RW5 文件(*.rw5)", "*.rw5", "rw5");

}  // namespace raf
