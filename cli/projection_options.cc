#include "cli/projection_options.h"

#include <cstdio>
#include <cstdlib>

#include "geodesy/geographic_list.h"
#include "geodesy/point_conversion.h"
#include "interchange/exchange_text.h"
#include "interchange/row_check.h"
#include "platform/import_file_reading.h"
#include "platform/program_folder.h"
#include "records/point_line.h"
#include "store/cp936.h"

namespace rafcli {
namespace {

Outcome Find(const std::string& option, const std::string& text, raf::geo::Crs& crs) {
#ifdef _WIN32
  // proj.db ships beside raf.exe.
  static const bool folder_set = [] {
    raf::geo::SetDataFolder(raf::ProgramFolder());
    return true;
  }();
  (void)folder_set;
#endif
  raf::geo::CrsResult found = raf::geo::FindCrs(text);
  if (!found.crs) {
    if (found.error == raf::geo::kNoProjectionSupport) return Usage(found.error);
    return Usage(option + " " + found.error);
  }
  crs = std::move(*found.crs);
  return Done();
}

// N and E projected; false with why when the point does not.
bool ProjectTexts(const raf::geo::Projection& projection, std::string& n, std::string& e,
                  std::string& why) {
  raf::geo::ProjectedPoint out = raf::geo::ProjectPoint(projection, n, e);
  if (out.fault != raf::geo::ProjectFault::kNone) {
    why = out.why;
    return false;
  }
  n = std::move(out.n);
  e = std::move(out.e);
  return true;
}

Outcome TooLongRefusal(const std::string& where, const std::string& value) {
  return Refused(where + ": " + value +
                 " has more than 11 characters, which a point line cannot hold (an E with its "
                 "zone number, say); nothing written");
}

}  // namespace

bool IsMapFormat(const std::string& text, raf::geo::MapFormat& format) {
  if (text == "geojson") {
    format = raf::geo::MapFormat::kGeoJson;
    return true;
  }
  if (text == "kml") {
    format = raf::geo::MapFormat::kKml;
    return true;
  }
  return false;
}

Outcome ParseProjection(const Invocation& inv, bool map, ProjectionChoice& choice) {
  choice = ProjectionChoice();
  if (inv.from_crs.empty() && inv.to_crs.empty()) {
    if (map) return Usage("raf export: geojson and kml need --from CRS, the grid of the card");
    return Done();
  }
  if (inv.from_crs.empty() || (inv.to_crs.empty() && !map)) {
    return Usage("raf " + inv.command + ": --from and --to go together");
  }
  raf::geo::Crs from, to;
  if (Outcome o = Find("--from", inv.from_crs, from); o.code != kExitDone) return o;
  if (Outcome o = Find("--to", inv.to_crs.empty() ? "EPSG:4326" : inv.to_crs, to);
      o.code != kExitDone) {
    return o;
  }
  if (map && !to.geographic) {
    return Usage("--to " + to.given + " is projected; geojson and kml hold longitude and latitude");
  }
  if (!map && to.geographic) {
    return Usage("--to " + to.given +
                 " is geographic; a coordinate file and the card hold N and E (geojson and kml "
                 "write longitude and latitude)");
  }
  if (from.geographic && inv.command == "export") {
    return Usage("--from " + from.given + " is geographic; the card's points are N and E in a grid");
  }
  raf::geo::Projection::Made made = raf::geo::Projection::Between(from, to);
  if (!made.projection) return Usage("raf " + inv.command + ": " + made.error);
  // A map file holds longitude before latitude, whatever the CRS's order.
  choice.report = map ? "read " + from.AxisText() + " in " + from.shown + "; wrote lon, lat in " +
                            to.shown
                      : raf::geo::ReportLine(from, to);
  choice.projection = std::move(made.projection);
  return Done();
}

Outcome ReadProjectedFile(const std::string& path, const ReadChoice& choice,
                          const raf::geo::Projection& projection, ReadRows& read) {
  read = ReadRows();
  if (!projection.from().geographic) {
    if (Outcome o = ReadExchangeFile(path, choice, read); o.code != kExitDone) return o;
    std::string why;
    for (raf::ImportRow& row : read.read) {
      if (row.refused() || !row.check.complete) continue;
      if (!ProjectTexts(projection, row.point.n, row.point.e, why)) {
        return Refused(path + ": line " + std::to_string(row.line) + ": N " + row.point.n +
                       ", E " + row.point.e + " do not project: " + why + "; " + choice.nothing);
      }
      row.check = raf::CheckRow(row.point);
    }
    for (raf::PointRow& row : read.rows) {
      if (!ProjectTexts(projection, row.n, row.e, why)) {
        return Refused(path + ": N " + row.n + ", E " + row.e + " do not project: " + why + "; " +
                       choice.nothing);
      }
      if (const std::string long_value = raf::geo::TooLongCoordinate(row.n, row.e);
          !long_value.empty()) {
        return TooLongRefusal(path + ": point " + raf::ShowCp936(row.name), long_value);
      }
    }
    return Done();
  }
  if (choice.format.format || choice.columns) {
    return Usage("--from " + projection.from().given +
                 " reads a list of latitudes and longitudes: its format is auto, without --columns");
  }
  std::string bytes;
  const raf::ReadResult file = raf::ReadFileBytes(path, bytes);
  if (file.status != raf::ReadStatus::kRead) {
    return IoFailure(path + ": cannot be read");
  }
  const raf::ExchangeText text = raf::ExchangeTextToCp936(bytes, choice.encoding);
  if (text.failed_line != 0) return Refused(path + ": the text is not in the encoding given; " + choice.nothing);
  raf::geo::GeographicList list =
      raf::geo::ReadGeographicList(text.cp936, projection, choice.skip_bad);
  if (!list.error.empty()) {
    return Refused(path + ": " + list.error + "; " + choice.nothing +
                   (choice.skip_bad ? "" : "; --skip-bad stores the other lines"));
  }
  if (list.rows.empty()) return Refused(path + ": no point to read; " + choice.nothing);
  if (!list.skipped.empty()) {
    std::string lines;
    for (int line : list.skipped) lines += (lines.empty() ? "" : ", ") + std::to_string(line);
    read.said = path + ": skipped lines " + lines + " (not an angle or not projected)";
  }
  read.codes = raf::AnyCode(list.rows);
  if (choice.store) {
    read.read = std::move(list.rows);
  } else {
    read.rows = raf::AcceptedRows(list.rows);
    for (const raf::PointRow& row : read.rows) {
      if (const std::string long_value = raf::geo::TooLongCoordinate(row.n, row.e);
          !long_value.empty()) {
        return TooLongRefusal(path + ": point " + raf::ShowCp936(row.name), long_value);
      }
    }
  }
  return Done();
}

Outcome ProjectLines(std::vector<raf::PointLine>& lines, const raf::geo::Projection& projection) {
  std::string why;
  for (raf::PointLine& line : lines) {
    std::string n = raf::PointLineN(line), e = raf::PointLineE(line);
    if (!ProjectTexts(projection, n, e, why)) {
      return Refused("point " + raf::ShowCp936(raf::PointLineName(line)) + " (N " + n + ", E " + e +
                     ") does not project: " + why + "; nothing written");
    }
    if (const std::string long_value = raf::geo::TooLongCoordinate(n, e); !long_value.empty()) {
      return TooLongRefusal("point " + raf::ShowCp936(raf::PointLineName(line)), long_value);
    }
    std::optional<raf::PointLine> made =
        raf::MakePointLine(raf::PointLineName(line), raf::PointLineCode(line), n, e,
                           raf::PointLineZ(line));
    if (!made) {
      return Refused("point " + raf::ShowCp936(raf::PointLineName(line)) +
                     " projected lies outside a point line's N and E; nothing written");
    }
    line = std::move(*made);
  }
  return Done();
}

Outcome ReadFile(const std::string& path, const ReadChoice& choice,
                 const ProjectionChoice& projected, ReadRows& read) {
  if (!projected.projection) return ReadExchangeFile(path, choice, read);
  if (Outcome o = ReadProjectedFile(path, choice, *projected.projection, read);
      o.code != kExitDone) {
    return o;
  }
  read.said = (read.said.empty() ? path + ": " : read.said + "; ") + projected.report;
  return Done();
}

Outcome ExportProjected(std::vector<raf::PointLine>& lines, const ProjectionChoice& projected,
                        const raf::geo::MapFormat* map, const WriteChoice& choice,
                        const std::string& path, std::ostream& out) {
  if (map != nullptr) {
    const raf::geo::MapFile file = raf::geo::WriteMapFile(lines, *projected.projection, *map);
    if (!file.error.empty()) return Refused(path + ": " + file.error + "; nothing written");
    if (Outcome o = WriteOutputFile(path, file.bytes, out); o.code != kExitDone) return o;
    return Note(path + ": " + projected.report);
  }
  if (!projected.projection) return WriteExchangeLines(lines, choice, path, out);
  if (Outcome o = ProjectLines(lines, *projected.projection); o.code != kExitDone) return o;
  if (Outcome o = WriteExchangeLines(lines, choice, path, out); o.code != kExitDone) return o;
  return Note(path + ": " + projected.report);
}

}  // namespace rafcli
