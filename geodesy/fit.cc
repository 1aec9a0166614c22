#include "geodesy/fit.h"

#include <Eigen/Dense>
#include <charconv>
#include <cmath>
#include <numbers>

namespace raf::geodesy {
namespace {

constexpr double kArcsecPerRadian = 648000.0 / std::numbers::pi;

struct EllipsoidName {
  std::string_view key;  // lower case, no blanks, '-' or '_'
  const Ellipsoid* ellipsoid;
};

constexpr Ellipsoid kGrs80{"CGCS2000", 6378137.0, 298.257222101};
constexpr Ellipsoid kWgs84{"WGS84", 6378137.0, 298.257223563};
constexpr Ellipsoid kKrassovsky{"Krassovsky", 6378245.0, 298.3};
constexpr Ellipsoid kIag75{"IAG75", 6378140.0, 298.257};

constexpr EllipsoidName kEllipsoidNames[] = {
    {"cgcs2000", &kGrs80},
    {"grs80", &kGrs80},
    {"wgs84", &kWgs84},
    {"krassovsky", &kKrassovsky},
    {"beijing1954", &kKrassovsky},
    {"iag75", &kIag75},
    {"xian1980", &kIag75},
};

double SquaredEccentricity(const Ellipsoid& e) {
  const double f = 1.0 / e.inverse_f;
  return f * (2.0 - f);
}

// The rotation of a frame by small angles (radians): [1 rz -ry; -rz 1 rx; ry -rx 1].
Eigen::Matrix3d SmallRotation(double rx, double ry, double rz) {
  Eigen::Matrix3d r;
  r << 1, rz, -ry, -rz, 1, rx, ry, -rx, 1;
  return r;
}

// A point of the seven-parameter model as geocentric X, Y, Z.
Eigen::Vector3d Geocentric(const Ellipsoid* e, const Coordinates& c) {
  if (e == nullptr) return {c[0], c[1], c[2]};
  const Xyz p = GeodeticToCartesian(*e, c[0], c[1], c[2]);
  return {p.x, p.y, p.z};
}

bool AllFinite(const std::vector<CommonPoint>& pairs) {
  for (const CommonPoint& p : pairs) {
    for (int i = 0; i < 3; ++i) {
      if (!std::isfinite(p.source[i]) || !std::isfinite(p.target[i])) return false;
    }
  }
  return true;
}

// Whether the least-squares matrix fixes every unknown: full column rank,
// judged relative to its largest pivot.
bool FullRank(const Eigen::MatrixXd& a) {
  Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(a);
  qr.setThreshold(1e-10);
  return qr.rank() == a.cols();
}

Fit Refusal(FitFault fault, std::string why) {
  Fit fit;
  fit.fault = fault;
  fit.error = std::move(why);
  return fit;
}

// The plane models, on coordinates less their mean so that a site far
// from the origin keeps its digits.
bool FitPlane(Model model, const std::vector<CommonPoint>& pairs, Transform& t) {
  const size_t n = pairs.size();
  double sn = 0, se = 0, tn = 0, te = 0;
  for (const CommonPoint& p : pairs) {
    sn += p.source[0];
    se += p.source[1];
    tn += p.target[0];
    te += p.target[1];
  }
  sn /= n;
  se /= n;
  tn /= n;
  te /= n;
  if (model == Model::kFour) {
    Eigen::MatrixXd a(2 * n, 2);
    Eigen::VectorXd b(2 * n);
    for (size_t i = 0; i < n; ++i) {
      const double dn = pairs[i].source[0] - sn, de = pairs[i].source[1] - se;
      a.row(2 * i) << dn, -de;
      a.row(2 * i + 1) << de, dn;
      b(2 * i) = pairs[i].target[0] - tn;
      b(2 * i + 1) = pairs[i].target[1] - te;
    }
    if (!FullRank(a)) return false;
    const Eigen::Vector2d x = a.colPivHouseholderQr().solve(b);
    const double k = std::hypot(x(0), x(1));
    t.p[0] = tn - (x(0) * sn - x(1) * se);
    t.p[1] = te - (x(1) * sn + x(0) * se);
    t.p[2] = std::atan2(x(1), x(0)) * kArcsecPerRadian;
    t.p[3] = (k - 1.0) * 1e6;
    return true;
  }
  Eigen::MatrixXd a(n, 2);
  Eigen::MatrixXd b(n, 2);
  for (size_t i = 0; i < n; ++i) {
    a.row(i) << pairs[i].source[0] - sn, pairs[i].source[1] - se;
    b.row(i) << pairs[i].target[0] - tn, pairs[i].target[1] - te;
  }
  if (!FullRank(a)) return false;
  const Eigen::Matrix2d x = a.colPivHouseholderQr().solve(b);  // columns: N', E'
  t.p[1] = x(0, 0);
  t.p[2] = x(1, 0);
  t.p[4] = x(0, 1);
  t.p[5] = x(1, 1);
  t.p[0] = tn - (t.p[1] * sn + t.p[2] * se);
  t.p[3] = te - (t.p[4] * sn + t.p[5] * se);
  return true;
}

// Bursa-Wolf by Gauss-Newton on coordinates less their means: the scale
// and the angles from the shape, the shift from the means after.
bool FitSeven(const std::vector<CommonPoint>& pairs, Transform& t) {
  const size_t n = pairs.size();
  std::vector<Eigen::Vector3d> s(n), d(n);
  Eigen::Vector3d sm = Eigen::Vector3d::Zero(), tm = Eigen::Vector3d::Zero();
  for (size_t i = 0; i < n; ++i) {
    s[i] = Geocentric(t.source, pairs[i].source);
    d[i] = Geocentric(t.target, pairs[i].target);
    sm += s[i];
    tm += d[i];
  }
  sm /= static_cast<double>(n);
  tm /= static_cast<double>(n);
  for (size_t i = 0; i < n; ++i) {
    s[i] -= sm;
    d[i] -= tm;
  }
  Eigen::Vector4d x = Eigen::Vector4d::Zero();  // m, rx, ry, rz (radians)
  for (int iteration = 0; iteration < 50; ++iteration) {
    Eigen::MatrixXd a(3 * n, 4);
    Eigen::VectorXd l(3 * n);
    const Eigen::Matrix3d r = SmallRotation(x(1), x(2), x(3));
    const double k = 1.0 + x(0);
    for (size_t i = 0; i < n; ++i) {
      const Eigen::Vector3d& p = s[i];
      const Eigen::Vector3d rp = r * p;
      a.block<3, 1>(3 * i, 0) = rp;
      a.block<3, 1>(3 * i, 1) = k * Eigen::Vector3d(0, p.z(), -p.y());
      a.block<3, 1>(3 * i, 2) = k * Eigen::Vector3d(-p.z(), 0, p.x());
      a.block<3, 1>(3 * i, 3) = k * Eigen::Vector3d(p.y(), -p.x(), 0);
      l.segment<3>(3 * i) = d[i] - k * rp;
    }
    if (!FullRank(a)) return false;
    const Eigen::Vector4d step = a.colPivHouseholderQr().solve(l);
    x += step;
    if (step.cwiseAbs().maxCoeff() < 1e-16) break;
  }
  const Eigen::Vector3d shift = tm - (1.0 + x(0)) * SmallRotation(x(1), x(2), x(3)) * sm;
  t.p = {shift.x(),
         shift.y(),
         shift.z(),
         x(1) * kArcsecPerRadian,
         x(2) * kArcsecPerRadian,
         x(3) * kArcsecPerRadian,
         x(0) * 1e6};
  return true;
}

// The residual of a seven-parameter pair given by latitude and longitude,
// as north, east and up at the target point; geocentric pairs keep X, Y, Z.
Coordinates SevenResidual(const Transform& t, const CommonPoint& p) {
  const Eigen::Vector3d want = Geocentric(t.target, p.target);
  const Coordinates got_c = Apply(t, p.source);
  const Eigen::Vector3d v = want - Geocentric(t.target, got_c);
  if (t.target == nullptr) return {v.x(), v.y(), v.z()};
  const double lat = p.target[0] * std::numbers::pi / 180,
               lon = p.target[1] * std::numbers::pi / 180;
  const double sl = std::sin(lat), cl = std::cos(lat), so = std::sin(lon), co = std::cos(lon);
  return {-sl * co * v.x() - sl * so * v.y() + cl * v.z(), -so * v.x() + co * v.y(),
          cl * co * v.x() + cl * so * v.y() + sl * v.z()};
}

}  // namespace

std::string_view ModelName(Model model) {
  switch (model) {
    case Model::kFour:
      return "four";
    case Model::kAffine:
      return "affine";
    case Model::kSeven:
      return "seven";
  }
  return "four";
}

std::optional<Model> ParseModel(std::string_view name) {
  for (Model m : {Model::kFour, Model::kAffine, Model::kSeven}) {
    if (name == ModelName(m)) return m;
  }
  return std::nullopt;
}

std::string ModelTitle(Model model) {
  return model == Model::kAffine ? "six-parameter affine"
                                 : std::string(ModelName(model)) + "-parameter";
}

int MinimumPairs(Model model) { return model == Model::kFour ? 2 : 3; }

const Ellipsoid* FindEllipsoid(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c == ' ' || c == '-' || c == '_' || c == '\'') continue;
    key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  for (const EllipsoidName& e : kEllipsoidNames) {
    if (key == e.key) return e.ellipsoid;
  }
  return nullptr;
}

std::string EllipsoidNames() {
  return "CGCS2000, GRS80, WGS84, Krassovsky, Beijing1954, IAG75, Xian1980";
}

Xyz GeodeticToCartesian(const Ellipsoid& e, double lat_deg, double lon_deg, double h) {
  const double e2 = SquaredEccentricity(e);
  const double lat = lat_deg * std::numbers::pi / 180, lon = lon_deg * std::numbers::pi / 180;
  const double sl = std::sin(lat), cl = std::cos(lat);
  const double nu = e.a / std::sqrt(1 - e2 * sl * sl);
  return {(nu + h) * cl * std::cos(lon), (nu + h) * cl * std::sin(lon), (nu * (1 - e2) + h) * sl};
}

void CartesianToGeodetic(const Ellipsoid& e, const Xyz& p, double& lat_deg, double& lon_deg,
                         double& h) {
  const double e2 = SquaredEccentricity(e);
  const double r = std::hypot(p.x, p.y);
  double lat = std::atan2(p.z, r * (1 - e2));
  double nu = e.a;
  for (int i = 0; i < 50; ++i) {
    const double sl = std::sin(lat);
    nu = e.a / std::sqrt(1 - e2 * sl * sl);
    const double next = std::atan2(p.z + e2 * nu * sl, r);
    const bool done = std::abs(next - lat) < 1e-15;
    lat = next;
    if (done) break;
  }
  const double sl = std::sin(lat), cl = std::cos(lat);
  nu = e.a / std::sqrt(1 - e2 * sl * sl);
  // Near the poles the height comes from Z, elsewhere from the distance to the axis.
  h = std::abs(cl) > 0.7 ? r / cl - nu : p.z / sl - nu * (1 - e2);
  lat_deg = lat * 180 / std::numbers::pi;
  lon_deg = std::atan2(p.y, p.x) * 180 / std::numbers::pi;
}

std::vector<std::string_view> ParameterNames(Model model) {
  switch (model) {
    case Model::kFour:
      return {"dn", "de", "rotation", "scale"};
    case Model::kAffine:
      return {"a0", "a1", "a2", "b0", "b1", "b2"};
    case Model::kSeven:
      return {"dx", "dy", "dz", "rx", "ry", "rz", "scale"};
  }
  return {};
}

std::vector<std::string_view> ParameterUnits(Model model) {
  switch (model) {
    case Model::kFour:
      return {"m", "m", "\"", "ppm"};
    case Model::kAffine:
      return {"m", "", "", "m", "", ""};
    case Model::kSeven:
      return {"m", "m", "m", "\"", "\"", "\"", "ppm"};
  }
  return {};
}

Coordinates Apply(const Transform& t, const Coordinates& c) {
  const auto& p = t.p;
  switch (t.model) {
    case Model::kFour: {
      const double angle = p[2] / kArcsecPerRadian, k = 1.0 + p[3] / 1e6;
      const double a = k * std::cos(angle), b = k * std::sin(angle);
      return {p[0] + a * c[0] - b * c[1], p[1] + b * c[0] + a * c[1], c[2]};
    }
    case Model::kAffine:
      return {p[0] + p[1] * c[0] + p[2] * c[1], p[3] + p[4] * c[0] + p[5] * c[1], c[2]};
    case Model::kSeven: {
      const Eigen::Vector3d x = Geocentric(t.source, c);
      const Eigen::Vector3d y =
          Eigen::Vector3d(p[0], p[1], p[2]) +
          (1.0 + p[6] / 1e6) * (SmallRotation(p[3] / kArcsecPerRadian, p[4] / kArcsecPerRadian,
                                              p[5] / kArcsecPerRadian) *
                                x);
      if (t.target == nullptr) return {y.x(), y.y(), y.z()};
      Coordinates out;
      CartesianToGeodetic(*t.target, {y.x(), y.y(), y.z()}, out[0], out[1], out[2]);
      return out;
    }
  }
  return c;
}

Fit FitTransform(Model model, const std::vector<CommonPoint>& pairs, const Ellipsoid* source,
                 const Ellipsoid* target) {
  const int least = MinimumPairs(model);
  if (static_cast<int>(pairs.size()) < least) {
    return Refusal(FitFault::kTooFewPairs, "the " + ModelTitle(model) + " fit needs at least " +
                                               std::to_string(least) + " common points; " +
                                               std::to_string(pairs.size()) +
                                               (pairs.size() == 1 ? " is given" : " are given"));
  }
  if ((source == nullptr) != (target == nullptr)) {
    return Refusal(FitFault::kEllipsoids,
                   "the seven-parameter fit takes the ellipsoids of both systems or of neither");
  }
  if (!AllFinite(pairs)) {
    return Refusal(FitFault::kNotFinite, "a coordinate of the common points is not a number");
  }
  Fit fit;
  fit.transform.model = model;
  if (model == Model::kSeven) {
    fit.transform.source = source;
    fit.transform.target = target;
  }
  const bool fixed = model == Model::kSeven ? FitSeven(pairs, fit.transform)
                                            : FitPlane(model, pairs, fit.transform);
  if (!fixed) {
    return Refusal(FitFault::kNotFixed,
                   model == Model::kFour
                       ? "the common points do not fix the parameters: they lie on one spot"
                       : "the common points do not fix the parameters: they lie on one line");
  }
  double sum = 0;
  for (const CommonPoint& p : pairs) {
    Residual r;
    r.name = p.name;
    if (model == Model::kSeven) {
      r.v = SevenResidual(fit.transform, p);
      r.length = std::sqrt(r.v[0] * r.v[0] + r.v[1] * r.v[1] + r.v[2] * r.v[2]);
    } else {
      const Coordinates got = Apply(fit.transform, p.source);
      r.v = {p.target[0] - got[0], p.target[1] - got[1], 0};
      r.length = std::hypot(r.v[0], r.v[1]);
    }
    sum += r.length * r.length;
    fit.residuals.push_back(std::move(r));
  }
  fit.rms = std::sqrt(sum / static_cast<double>(pairs.size()));
  for (Residual& r : fit.residuals) {
    r.outlier = r.length > 3 * fit.rms && r.length > kOutlierFloor;
  }
  fit.ok = true;
  return fit;
}

}  // namespace raf::geodesy
