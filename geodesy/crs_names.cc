#include "geodesy/crs_names.h"

#include <cstdlib>
#include <vector>

namespace raf::geo {
namespace {

// Lower case, without blanks, '-', '_' and '\''.
std::string Folded(std::string_view text) {
  std::string folded;
  for (char c : text) {
    if (c == ' ' || c == '-' || c == '_' || c == '\'' || c == '\t') continue;
    folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  }
  return folded;
}

// The EPSG codes of a datum's Gauss-Kruger zones, each family numbered in
// the zones' order from its first zone (3-degree: zone 25, CM 75E; 6-degree:
// zone 13, CM 75E). 0: the database has no codes for the family, and the
// zone is given to PROJ by its name.
struct ZoneCodes {
  int gk3_zone, gk3_meridian, gk6_zone, gk6_meridian;
};

struct Datum {
  const char* folded[3];
  const char* name;       // as PROJ's database names its CRSs
  const char* geographic; // its geographic CRS
  const char* geographic_name;  // PROJ's name of it
  ZoneCodes codes;
  const char* ellipsoid;  // PROJ's +ellps of the datum's ellipsoid
};
constexpr Datum kDatums[] = {
    {{"cgcs2000", "cgcs", nullptr}, "CGCS2000", "EPSG:4490",
     "China Geodetic Coordinate System 2000", {4513, 4534, 4491, 4502}, "GRS80"},
    {{"beijing1954", "bj54", "beijing54"}, "Beijing 1954", "EPSG:4214", "Beijing 1954",
     {2401, 2422, 21413, 21453}, "krass"},
    {{"xian1980", "xian80", "xa80"}, "Xian 1980", "EPSG:4610", "Xian 1980", {2349, 2370, 2327, 2338},
     "IAU76"},
    {{"wgs84", "wgs1984", nullptr}, "WGS 84", "EPSG:4326", "WGS 84", {0, 0, 0, 0}, "WGS84"},
};

ShortName Refused(std::string why) {
  ShortName refused;
  refused.error = std::move(why);
  return refused;
}

ShortName Geographic(const Datum& datum) {
  ShortName name;
  name.definition = datum.geographic;
  name.name = datum.geographic_name;
  name.datum = datum.name;
  name.geographic = true;
  return name;
}

ShortName Projected(const Datum& datum, std::string definition, std::string name,
                    std::string projection, bool north_first) {
  ShortName zone;
  zone.definition = std::move(definition);
  zone.name = std::move(name);
  zone.datum = datum.name;
  zone.projection = std::move(projection) + " +ellps=" + datum.ellipsoid;
  zone.north_first = north_first;
  return zone;
}

const Datum* FindDatum(std::string_view folded) {
  for (const Datum& d : kDatums) {
    for (const char* name : d.folded) {
      if (name != nullptr && folded == name) return &d;
    }
  }
  return nullptr;
}

std::optional<int> WholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::atoi(std::string(text).c_str());
}

std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t next = text.find(at, start);
    parts.push_back(text.substr(start, next - start));
    if (next == std::string_view::npos) return parts;
    start = next + 1;
  }
}

// A Gauss-Kruger zone of a datum: width 3 or 6 degrees, by its central
// meridian ("114", "114e", "cm114e") or its zone number ("z38", "zone38").
ShortName GaussKruger(const Datum& datum, int width, std::string_view zone) {
  if (datum.name == std::string_view("WGS 84")) {
    return Refused("Gauss-Kruger zones are of CGCS2000, Beijing 1954 and Xi'an 1980");
  }
  const std::string prefix =
      std::string(datum.name) + (width == 3 ? " / 3-degree Gauss-Kruger " : " / Gauss-Kruger ");
  bool by_zone = false;
  if (zone.substr(0, 4) == "zone") {
    zone.remove_prefix(4);
    by_zone = true;
  } else if (zone.substr(0, 1) == "z") {
    zone.remove_prefix(1);
    by_zone = true;
  } else {
    if (zone.substr(0, 2) == "cm") zone.remove_prefix(2);
    if (!zone.empty() && zone.back() == 'e') zone.remove_suffix(1);
  }
  const std::optional<int> number = WholeNumber(zone);
  const int first = width == 3 ? 25 : 13, last = width == 3 ? 45 : 23;
  if (!number) return Refused("a Gauss-Kruger zone is a central meridian (114E) or a zone number (z38)");
  const int zone_number = by_zone ? *number : (width == 3 ? *number / 3 : (*number + 3) / 6);
  const int meridian = width == 3 ? zone_number * 3 : zone_number * 6 - 3;
  if (zone_number < first || zone_number > last || (!by_zone && meridian != *number)) {
    return Refused(std::to_string(width) + "-degree Gauss-Kruger zones run from zone " +
                    std::to_string(first) + " (CM " + std::to_string(width == 3 ? first * 3 : first * 6 - 3) +
                    "E) to zone " + std::to_string(last) + " (CM " +
                    std::to_string(width == 3 ? last * 3 : last * 6 - 3) + "E)");
  }
  // PROJ finds a CRS by its code in a tenth of what a search by name costs.
  const int first_code = width == 3 ? (by_zone ? datum.codes.gk3_zone : datum.codes.gk3_meridian)
                                    : (by_zone ? datum.codes.gk6_zone : datum.codes.gk6_meridian);
  std::string name = by_zone ? prefix + "zone " + std::to_string(zone_number)
                             : prefix + "CM " + std::to_string(meridian) + "E";
  // The zone number before E: x_0 of 38500000 for zone 38.
  std::string projection = "+proj=tmerc +lat_0=0 +lon_0=" + std::to_string(meridian) +
                           " +k=1 +x_0=" + (by_zone ? std::to_string(zone_number) : std::string()) +
                           "500000 +y_0=0";
  std::string definition =
      first_code == 0 ? name : "EPSG:" + std::to_string(first_code + zone_number - first);
  return Projected(datum, std::move(definition), std::move(name), std::move(projection), true);
}

ShortName Utm(const Datum& datum, std::string_view zone) {
  if (datum.name != std::string_view("WGS 84")) return Refused("UTM zones are of WGS 84");
  if (zone.substr(0, 4) == "zone") zone.remove_prefix(4);
  if (zone.empty() || (zone.back() != 'n' && zone.back() != 's')) {
    return Refused("a UTM zone is its number and n or s (50n)");
  }
  const bool north = zone.back() == 'n';
  const std::optional<int> number = WholeNumber(zone.substr(0, zone.size() - 1));
  if (!number || *number < 1 || *number > 60) return Refused("UTM zones run from 1 to 60");
  return Projected(datum, "EPSG:" + std::to_string((north ? 32600 : 32700) + *number),
                   "WGS 84 / UTM zone " + std::to_string(*number) + (north ? "N" : "S"),
                   "+proj=utm +zone=" + std::to_string(*number) + (north ? "" : " +south"), false);
}

// "CGCS2000 / 3-degree GK CM 114E", "xian1980/gausskrugerzone20",
// "WGS 84 / UTM zone 50N", folded.
std::optional<ShortName> LongName(std::string_view folded) {
  const size_t slash = folded.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const Datum* datum = FindDatum(folded.substr(0, slash));
  if (datum == nullptr) return std::nullopt;
  std::string_view rest = folded.substr(slash + 1);
  int width = 6;
  if (rest.substr(0, 7) == "3degree") {
    width = 3;
    rest.remove_prefix(7);
  } else if (rest.substr(0, 7) == "6degree") {
    rest.remove_prefix(7);
  }
  for (std::string_view gk : {"gausskruger", "gausskrüger", "gk"}) {
    if (rest.substr(0, gk.size()) == gk) return GaussKruger(*datum, width, rest.substr(gk.size()));
  }
  if (rest.substr(0, 3) == "utm") return Utm(*datum, rest.substr(3));
  return std::nullopt;
}

}  // namespace

std::optional<ShortName> ShortCrsName(std::string_view text) {
  const std::string folded = Folded(text);
  if (const Datum* datum = FindDatum(folded)) return Geographic(*datum);
  if (std::optional<ShortName> name = LongName(folded)) return name;
  // DATUM:gk3:ZONE, DATUM:gk6:ZONE, [DATUM:]utm:ZONE
  const std::vector<std::string_view> parts = Split(folded, ':');
  if (parts.size() == 2 && parts[0] == "utm") return Utm(kDatums[3], parts[1]);
  if (parts.size() != 3) return std::nullopt;
  const Datum* datum = FindDatum(parts[0]);
  if (datum == nullptr) return std::nullopt;
  if (parts[1] == "gk3" || parts[1] == "gk6") {
    return GaussKruger(*datum, parts[1] == "gk3" ? 3 : 6, parts[2]);
  }
  if (parts[1] == "utm") return Utm(*datum, parts[2]);
  return Refused("a short name is DATUM:gk3:ZONE, DATUM:gk6:ZONE or DATUM:utm:ZONE");
}

}  // namespace raf::geo
