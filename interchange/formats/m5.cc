// Trimble (Zeiss) M5: lines of 121 characters, five blocks parted by '|':
//
//   For M5|Adr 00176|PI1 <27 places>              |Y      56590.405 m   |X ...|Z ...| 
//
// the format, the memory address, the information block (PI1..PI0: a point
// identification, its point number right-aligned last; TI, TO...: text),
// then three value blocks, each a type (two places: Y east, X north, Z
// height; Hz, V1..V4, D, SD, HD... observations), a value of 14 places and
// its unit (m; ft and other feet refused). A line whose value blocks hold Y
// and X is a point, named by the last word of its point identification (Z
// 0 when missing); a line of observations without them is passed over, and
// a file of those alone refused. Every other line is passed over.
#include "interchange/formats/instrument.h"
#include "interchange/split_file_lines.h"
#include "records/point_line.h"

namespace raf {
namespace {

// The blocks of a line, nullopt for a line that is no M5 line.
std::optional<std::vector<std::string_view>> Blocks(std::string_view line) {
  std::vector<std::string_view> blocks;
  size_t start = 0;
  for (size_t bar; (bar = line.find('|', start)) != std::string_view::npos; start = bar + 1) {
    blocks.push_back(line.substr(start, bar - start));
  }
  if (blocks.size() < 3 || TrimView(blocks[0]) != "For M5") return std::nullopt;
  if (!TrimView(blocks[1]).starts_with("Adr")) return std::nullopt;
  return blocks;
}

bool M5Signature(std::string_view bytes) {
  const std::vector<std::string_view> lines = FirstLines(bytes, 4);
  if (lines.empty()) return false;
  for (std::string_view line : lines) {
    if (!Blocks(line)) return false;
  }
  return true;
}

struct ValueBlock {
  std::string_view type, value, unit;
};

ValueBlock ParseValue(std::string_view block) {
  ValueBlock v;
  v.type = TrimView(block.substr(0, std::min<size_t>(2, block.size())));
  std::string_view rest = TrimView(block.size() > 2 ? block.substr(2) : std::string_view());
  const size_t blank = rest.find_first_of(" \t");
  v.value = rest.substr(0, blank);
  v.unit = blank == std::string_view::npos ? std::string_view() : TrimView(rest.substr(blank));
  return v;
}

bool IsObservationType(std::string_view type) {
  return type == "Hz" || type == "D" || type == "SD" || type == "HD" || type == "h" ||
         (type.size() == 2 && type[0] == 'V' && type[1] >= '0' && type[1] <= '9');
}

void M5Scan(std::string_view bytes, InstrumentScan& scan) {
  scan.file = InstrumentFile::kM5;
  FileLines lines(bytes);
  int number = 0;
  for (std::string_view line; lines.Next(line);) {
    ++number;
    if (TrimView(line).empty()) continue;
    const std::optional<std::vector<std::string_view>> blocks = Blocks(line);
    if (!blocks) {
      scan.Passed(number);
      continue;
    }
    const std::string_view info = (*blocks)[2];
    std::optional<ValueBlock> east, north, height, observed;
    bool feet = false;
    for (size_t b = 3; b < blocks->size() && b < 6; ++b) {
      const ValueBlock v = ParseValue((*blocks)[b]);
      if (v.type == "Y") east = v;
      if (v.type == "X") north = v;
      if (v.type == "Z") height = v;
      if (!observed && IsObservationType(v.type)) observed = v;
      if ((v.type == "Y" || v.type == "X" || v.type == "Z") && v.unit != "m" && !v.unit.empty()) {
        feet = true;
      }
    }
    if (!east && !north) {
      if (observed) {
        scan.Observed(number, std::string(observed->type), Observation::kAnglesAndDistance);
      } else {
        scan.Passed(number);
      }
      continue;
    }
    if (feet && scan.feet_line == 0) scan.feet_line = number;
    InstrumentPoint point;
    point.line = number;
    if (const std::string_view pi = TrimView(info); pi.starts_with("PI")) {
      // "PI" and its marking digit, then the identification.
      const std::string_view id = TrimView(pi.substr(std::min<size_t>(3, pi.size())));
      const size_t blank = id.find_last_of(" \t");
      point.name = std::string(blank == std::string_view::npos ? id : id.substr(blank + 1));
    }
    if (east) point.e = std::string(east->value);
    if (north) point.n = std::string(north->value);
    if (height) point.z = std::string(height->value);
    scan.Add(std::move(point));
  }
}

}  // namespace

extern const InstrumentFormat kM5Instrument;
const InstrumentFormat kM5Instrument = {ExchangeFormat::kM5, M5Signature, M5Scan};

extern const FormatEntry kM5Format;
const FormatEntry kM5Format = InstrumentEntry(ExchangeFormat::kM5, "m5", "M5",
                                              "天宝 M5 文件(*.m5)", "*.m5", "m5");

}  // namespace raf
