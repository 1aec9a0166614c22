// Sokkia SDR2x and SDR33 (also written by Nikon and Spectra instruments):
// one record a line, in fixed columns, opening with a two-digit record type
// and a derivation code of two capitals or digits (KI, TP, F1). The file opens with its header record:
//
//   00NM<version, columns 5-20>...   the version names SDR33 or SDR2x;
//                                    column 42 the distance unit (1 metres,
//                                    2 feet: refused), column 45 the order
//                                    of the coordinates (1 NEZ, 2 ENZ)
//   08xx pt N E Z desc               a coordinate record:
//        SDR2x: pt 5-8, N 9-18, E 19-28, Z 29-38 (10 columns each)
//        SDR33: pt 5-20, N 21-36, E 37-52, Z 53-68 (16 columns each)
//   09xx stn pt sd va ha desc        an observation: never reduced
//
// Only the 08 records are read; a file of 09 records alone is refused.
// Station (02), target (03), note (13) and the other records are passed over.
#include "interchange/formats/instrument.h"
#include "interchange/split_file_lines.h"
#include "records/point_line.h"

namespace raf {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Two digits of the record type, two capitals or digits of its derivation
// ("KI", "F1").
bool IsRecordStart(std::string_view line) {
  const auto code = [](char c) { return (c >= 'A' && c <= 'Z') || IsDigit(c); };
  return line.size() >= 4 && IsDigit(line[0]) && IsDigit(line[1]) && code(line[2]) &&
         code(line[3]);
}

bool SdrSignature(std::string_view bytes) {
  const std::vector<std::string_view> lines = FirstLines(bytes, 4);
  if (lines.empty() || !lines[0].starts_with("00") || !IsRecordStart(lines[0])) return false;
  if (lines[0].find("SDR") == std::string_view::npos) return false;
  for (std::string_view line : lines) {
    if (!IsRecordStart(line)) return false;
  }
  return true;
}

void SdrScan(std::string_view bytes, InstrumentScan& scan) {
  FileLines lines(bytes);
  int number = 0;
  bool wide = false, known = false, east_first = false;
  for (std::string_view line; lines.Next(line);) {
    ++number;
    if (TrimView(line).empty()) continue;
    if (!IsRecordStart(line)) {
      scan.Passed(number);
      continue;
    }
    const std::string_view type = line.substr(0, 2);
    if (type == "00") {
      const std::string_view version = FixedField(line, 4, 16);
      if (version.find("SDR33") != std::string_view::npos) wide = known = true;
      if (version.find("SDR2") != std::string_view::npos) known = true, wide = false;
      if (line.size() > 41 && line[41] == '2' && scan.feet_line == 0) scan.feet_line = number;
      east_first = line.size() > 44 && line[44] == '2';
      continue;
    }
    if (scan.file == InstrumentFile::kNone) {
      scan.file = wide || (!known && line.size() > 54) ? InstrumentFile::kSdr33
                                                       : InstrumentFile::kSdr2x;
    }
    if (type == "09") {
      scan.Observed(number, std::string(line.substr(0, 4)), Observation::kAnglesAndDistance);
      continue;
    }
    if (type != "08") {
      scan.Passed(number);
      continue;
    }
    const bool w = scan.file == InstrumentFile::kSdr33;
    const size_t id = w ? 16 : 4, field = w ? 16 : 10;
    InstrumentPoint point;
    point.line = number;
    point.name = std::string(FixedField(line, 4, id));
    std::string first(FixedField(line, 4 + id, field));
    std::string second(FixedField(line, 4 + id + field, field));
    point.z = std::string(FixedField(line, 4 + id + 2 * field, field));
    point.n = east_first ? second : first;
    point.e = east_first ? first : second;
    scan.Add(std::move(point));
  }
  if (scan.file == InstrumentFile::kNone) scan.file = wide ? InstrumentFile::kSdr33
                                                            : InstrumentFile::kSdr2x;
}

}  // namespace

extern const InstrumentFormat kSdrInstrument;
const InstrumentFormat kSdrInstrument = {ExchangeFormat::kSdr, SdrSignature, SdrScan};

extern const FormatEntry kSdrFormat;
const FormatEntry kSdrFormat = InstrumentEntry(ExchangeFormat::kSdr, "sdr", "SDR",
                                               "索佳 SDR 文件(*.sdr)", "*.sdr", "sdr");

}  // namespace raf
