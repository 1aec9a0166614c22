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
// much of the database.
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
};
// nullopt: no short name; PROJ is asked as the text stands.
std::optional<ShortName> ShortCrsName(std::string_view text);

}  // namespace raf::geo
