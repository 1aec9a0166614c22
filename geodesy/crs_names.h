// The short names of the CRSs Chinese surveys use every day, as PROJ's
// definitions of them. Case, blanks, '-', '_' and '\'' do not count.
//
//   CGCS2000, Beijing 1954 (bj54), Xi'an 1980 (xian80), WGS 84:
//     the geographic CRS (EPSG:4490, 4214, 4610, 4326)
//   DATUM:gk3:CM, DATUM:gk6:CM       Gauss-Kruger, 3 or 6 degree, by central
//                                    meridian (114 or 114E): E without the zone
//   DATUM:gk3:zN, DATUM:gk6:zN       the same by zone number (z38): E with the
//                                    zone number before it (38500000)
//   "CGCS2000 / 3-degree Gauss-Kruger CM 114E", "... zone 38", and "GK" for
//   "Gauss-Kruger": PROJ's own names, spelt in full
//   utm:50n, DATUM:utm:50s           UTM (WGS 84 when no datum is given)
//
// Each is given to PROJ as its EPSG code (a Gauss-Kruger zone's from the
// datum's table of them), which PROJ finds at once; a search by name reads
// much of the database. Each also carries what the database would say of it
// (its name, kind, axis order, datum, and the projection as a PROJ string),
// so that two short names of one datum are projected between without
// opening the database at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace raf::geo {

struct ShortName {
  // What PROJ takes: the CRS's EPSG code ("EPSG:4547"), or its name where
  // the database gives it no code.
  std::string definition;
  std::string error;  // a short name spelt wrongly (a zone out of range)
  // PROJ's name of the CRS ("CGCS2000 / 3-degree Gauss-Kruger CM 114E"),
  // the name its database gives the code.
  std::string name;
  // The CRS's datum as this table names it ("CGCS2000"): two short names of
  // the same datum are related by their projections alone, no datum shift.
  std::string datum;
  // The zone's projection on the datum's ellipsoid, as a PROJ string
  // ("+proj=tmerc +lat_0=0 +lon_0=114 +k=1 +x_0=500000 +y_0=0 +ellps=GRS80"),
  // the one PROJ's database gives the code; empty for a geographic CRS.
  std::string projection;
  bool geographic = false;
  // The first axis is latitude or northing, as the database orders the
  // code's axes (a Gauss-Kruger zone: N, E; a UTM zone: E, N).
  bool north_first = true;
};
// nullopt: no short name; PROJ is asked as the text stands.
std::optional<ShortName> ShortCrsName(std::string_view text);

}  // namespace raf::geo
