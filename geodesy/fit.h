// Transformations fitted from common points: each point known in a source
// and a target system, the parameters found by least squares.
//
//   four    N' = dN + k(N cos t - E sin t),  E' = dE + k(N sin t + E cos t)
//           (shift N, shift E, rotation t from N towards E, scale k)
//   affine  N' = a0 + a1 N + a2 E,           E' = b0 + b1 N + b2 E
//   seven   X' = T + (1 + m) R X  (Bursa-Wolf on geocentric Cartesian
//           coordinates, R the small-angle rotation of the frame:
//           [1 rz -ry; -rz 1 rx; ry -rx 1])
//
// The seven-parameter model takes each point as geocentric X, Y, Z, or,
// with the ellipsoids named, as latitude, longitude (decimal degrees) and
// ellipsoidal height, turned to X, Y, Z here and back after.
//
// The values kept are the ones the parameter file holds (rotations in
// arcseconds, scales in parts per million), so that a file read back gives
// the very transformation that was written.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace raf::geodesy {

enum class Model { kFour, kAffine, kSeven };
std::string_view ModelName(Model model);                // "four", "affine", "seven"
std::optional<Model> ParseModel(std::string_view name);  // the same names
// "four-parameter", "six-parameter affine", "seven-parameter", for messages.
std::string ModelTitle(Model model);
// The fewest pairs that fix the model's parameters: 2, 3, 3.
int MinimumPairs(Model model);

struct Ellipsoid {
  std::string_view name;  // the name the parameter file writes
  double a;               // semi-major axis, metres
  double inverse_f;       // 1 / flattening
};
// CGCS2000 (also GRS80), WGS84, Krassovsky (also Beijing1954), IAG75
// (also Xian1980); case, blanks, '-' and '_' ignored. nullptr when unknown.
const Ellipsoid* FindEllipsoid(std::string_view name);
// The names FindEllipsoid takes, for messages.
std::string EllipsoidNames();

struct Xyz {
  double x = 0, y = 0, z = 0;
};
// Latitude and longitude in degrees, height in metres.
Xyz GeodeticToCartesian(const Ellipsoid& e, double lat_deg, double lon_deg, double h);
// The inverse; lat, lon in degrees, h in metres (iterated to below 1e-12 rad).
void CartesianToGeodetic(const Ellipsoid& e, const Xyz& p, double& lat_deg, double& lon_deg,
                         double& h);

struct Transform {
  Model model = Model::kFour;
  // four:   dn, de (m), rotation (arcsec), scale (ppm: k = 1 + scale / 1e6)
  // affine: a0, a1, a2, b0, b1, b2
  // seven:  dx, dy, dz (m), rx, ry, rz (arcsec), scale (ppm)
  std::array<double, 7> p{};
  // seven: the ellipsoids of the source and target; both unset when the
  // points are geocentric X, Y, Z.
  const Ellipsoid* source = nullptr;
  const Ellipsoid* target = nullptr;
  friend bool operator==(const Transform&, const Transform&) = default;
};
// The parameters' names, in the order of p, as the parameter file and the
// fit's report write them.
std::vector<std::string_view> ParameterNames(Model model);
std::vector<std::string_view> ParameterUnits(Model model);

// A point in one system: N, E, Z (or X, Y, Z; or latitude, longitude, height).
using Coordinates = std::array<double, 3>;
Coordinates Apply(const Transform& t, const Coordinates& c);

struct CommonPoint {
  std::string name;
  Coordinates source{}, target{};
};

struct Residual {
  std::string name;
  Coordinates v{};        // target - transformed source: N, E, Z (seven: X, Y, Z)
  double length = 0;      // horizontal (four, affine) or in space (seven), m
  bool outlier = false;   // length > 3 * rms (and above kOutlierFloor)
};
// Residuals below this (m) are never named: on exact pairs the RMS is
// rounding noise and three times it says nothing of a point.
inline constexpr double kOutlierFloor = 1e-4;

// Why a fit is refused, for a front end's own words.
enum class FitFault { kNone, kTooFewPairs, kEllipsoids, kNotFinite, kNotFixed };

struct Fit {
  bool ok = false;
  FitFault fault = FitFault::kNone;
  std::string error;  // when not ok: why, in one line
  Transform transform;
  std::vector<Residual> residuals;  // one per pair, in order
  double rms = 0;                   // sqrt(sum of length^2 / pairs), m
};
// Fits the model; the ellipsoids only for seven (both or neither). Refused
// (ok false, error set) with too few pairs, with pairs that do not fix the
// parameters (coincident or collinear points) and with values that are not
// finite.
Fit FitTransform(Model model, const std::vector<CommonPoint>& pairs,
                 const Ellipsoid* source = nullptr, const Ellipsoid* target = nullptr);

// The parameter file: a text any editor shows (docs/transform.md).
std::string WriteParameterFile(const Transform& t, const Fit* fit = nullptr);
// The transformation the text holds; nullopt with error set (line named)
// when the text is no parameter file.
std::optional<Transform> ReadParameterFile(std::string_view text, std::string& error);

}  // namespace raf::geodesy
