// Trimble JobXML (.jxl): an XML document whose root is JOBFile; its
// FieldBook holds a PointRecord for each point stored:
//
//   <PointRecord ID="...">
//     <Name>1</Name> <Code>...</Code> <Deleted>false</Deleted>
//     <Grid><North>5000.000</North><East>2000.000</East><Elevation>50.0</Elevation></Grid>
//   </PointRecord>
//
// A PointRecord with grid coordinates (North and East; a missing Elevation is
// 0) is read, named by its Name (the five predefined entities turned into
// their characters); one marked Deleted is passed over. One that holds a
// Circle (horizontal and vertical circle, a distance) and no grid is an
// observation, never reduced; a file of those alone is refused. The lines
// are those of the records' opening tags. JobXML stores metres.
#include "interchange/formats/instrument.h"
#include "records/point_line.h"

namespace raf {
namespace {

// The text of the first element named tag in xml, nullopt when there is
// none; empty for <tag/>.
std::optional<std::string_view> Element(std::string_view xml, std::string_view tag) {
  const std::string open = "<" + std::string(tag);
  for (size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at + 1)) {
    const size_t after = at + open.size();
    if (after >= xml.size()) return std::nullopt;
    const char c = xml[after];
    if (c != '>' && c != ' ' && c != '/' && c != '\t' && c != '\r' && c != '\n') continue;
    const size_t close = xml.find('>', after);
    if (close == std::string_view::npos) return std::nullopt;
    if (xml[close - 1] == '/') return std::string_view();
    const size_t end = xml.find("</" + std::string(tag), close + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return xml.substr(close + 1, end - close - 1);
  }
  return std::nullopt;
}

std::string Unescaped(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [entity, c] : kEntities) {
        if (text.substr(i).starts_with(entity)) {
          out += c;
          i += entity.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

bool JobXmlSignature(std::string_view bytes) {
  return bytes.substr(0, 4096).find("<JOBFile") != std::string_view::npos;
}

void JobXmlScan(std::string_view bytes, InstrumentScan& scan) {
  scan.file = InstrumentFile::kJobXml;
  constexpr std::string_view kOpen = "<PointRecord", kClose = "</PointRecord>";
  int line = 1;
  size_t counted = 0;
  for (size_t at = bytes.find(kOpen); at != std::string_view::npos;) {
    for (; counted < at; ++counted) {
      if (bytes[counted] == '\n' || (bytes[counted] == '\r' &&
                                     (counted + 1 >= bytes.size() || bytes[counted + 1] != '\n'))) {
        ++line;
      }
    }
    const size_t end = bytes.find(kClose, at);
    const size_t stop = end == std::string_view::npos ? bytes.size() : end;
    const std::string_view record = bytes.substr(at, stop - at);
    const size_t next = end == std::string_view::npos ? std::string_view::npos
                                                      : bytes.find(kOpen, end);
    const char c = at + kOpen.size() < bytes.size() ? bytes[at + kOpen.size()] : '\0';
    if (c != ' ' && c != '>' && c != '\t' && c != '\r' && c != '\n') {  // <PointRecords>, say
      at = next;
      continue;
    }
    const std::optional<std::string_view> grid = Element(record, "Grid");
    const std::optional<std::string_view> north = grid ? Element(*grid, "North") : std::nullopt;
    const std::optional<std::string_view> east = grid ? Element(*grid, "East") : std::nullopt;
    const bool deleted = TrimView(Element(record, "Deleted").value_or("")) == "true";
    if (deleted) {
      scan.Passed(line);
    } else if (north && east && !(TrimView(*north).empty() && TrimView(*east).empty())) {
      InstrumentPoint point;
      point.line = line;
      point.name = Unescaped(TrimView(Element(record, "Name").value_or("")));
      point.n = std::string(TrimView(*north));
      point.e = std::string(TrimView(*east));
      if (std::optional<std::string_view> z = Element(*grid, "Elevation")) {
        point.z = std::string(TrimView(*z));
      }
      scan.Add(std::move(point));
    } else if (Element(record, "Circle")) {
      scan.Observed(line, "PointRecord", Observation::kAnglesAndDistance);
    } else {
      scan.Passed(line);
    }
    at = next;
  }
}

}  // namespace

extern const InstrumentFormat kJobXmlInstrument;
const InstrumentFormat kJobXmlInstrument = {ExchangeFormat::kJobXml, JobXmlSignature, JobXmlScan};

extern const FormatEntry kJobXmlFormat;
const FormatEntry kJobXmlFormat = InstrumentEntry(ExchangeFormat::kJobXml, "jobxml", "JobXML",
                                                  "天宝 JobXML 文件(*.jxl)", "*.jxl", "jxl");

}  // namespace raf
