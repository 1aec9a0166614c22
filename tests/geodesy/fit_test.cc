#include "geodesy/fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace raf::geodesy {
namespace {

constexpr double kArcsecPerRadian = 648000.0 / std::numbers::pi;

std::vector<CommonPoint> PairsOf(const Transform& t, const std::vector<Coordinates>& sources) {
  std::vector<CommonPoint> pairs;
  for (size_t i = 0; i < sources.size(); ++i) {
    pairs.push_back({"P" + std::to_string(i + 1), sources[i], Apply(t, sources[i])});
  }
  return pairs;
}

// A site of some hundred metres, far from the national grid's origin.
std::vector<Coordinates> SiteGrid() {
  return {{3381200.125, 505300.500, 41.2}, {3381650.875, 505410.250, 39.8},
          {3381480.000, 505950.750, 44.0}, {3381010.333, 505880.125, 40.5},
          {3381333.333, 505620.000, 42.1}, {3381700.500, 505700.500, 38.9}};
}

// Control points spread over China, latitude and longitude in degrees.
std::vector<Coordinates> Country() {
  return {{39.9, 116.4, 50.0}, {31.2, 121.5, 10.0}, {23.1, 113.3, 20.0},
          {30.6, 104.1, 500.0}, {43.8, 87.6, 900.0}, {34.3, 108.9, 400.0}};
}

// The worked example of docs/transform.md, a local site grid put onto a
// 3-degree Gauss-Kruger grid. It is built here from exact synthetic pairs
// (the published examples are in published_examples_test.cc): the targets are
// N' = dN + a N - b E, E' = dE + b N + a E with a = 0.99999, b = 0.0001,
// dN = 3381000, dE = 505000, written out in full, so the fit must give the
// rotation atan2(b, a) = 20.626...", the scale sqrt(a^2 + b^2) and the
// shifts exactly.
TEST(FourParameterFit, ReproducesTheWorkedExampleOfALocalSiteGrid) {
  const std::vector<CommonPoint> pairs = {
      {"K1", {1000.000, 1000.000, 0}, {3381999.89, 506000.09, 0}},
      {"K2", {1000.000, 1500.000, 0}, {3381999.84, 506500.085, 0}},
      {"K3", {1400.000, 1250.000, 0}, {3382399.861, 506250.1275, 0}},
  };
  const Fit fit = FitTransform(Model::kFour, pairs);
  ASSERT_TRUE(fit.ok) << fit.error;
  const double a = 0.99999, b = 0.0001;
  EXPECT_NEAR(fit.transform.p[0], 3381000.0, 1e-4);
  EXPECT_NEAR(fit.transform.p[1], 505000.0, 1e-4);
  EXPECT_NEAR(fit.transform.p[2], std::atan2(b, a) * kArcsecPerRadian, 0.01);
  EXPECT_NEAR(fit.transform.p[2], 20.6267, 0.01);
  EXPECT_NEAR(fit.transform.p[3], (std::hypot(a, b) - 1) * 1e6, 0.01);
  // A point of the site away from the common points lands where the
  // formula puts it.
  const Coordinates c = Apply(fit.transform, {1200.000, 900.000, 12.5});
  EXPECT_NEAR(c[0], 3381000 + a * 1200 - b * 900, 1e-4);
  EXPECT_NEAR(c[1], 505000 + b * 1200 + a * 900, 1e-4);
  EXPECT_EQ(c[2], 12.5);
  EXPECT_LT(fit.rms, 1e-6);
}

struct Recovery {
  const char* what;
  Transform truth;
  std::vector<Coordinates> sources;
  double tolerance;
};

class ExactPairs : public testing::TestWithParam<Recovery> {};

// A parameter in the model's own units: metres, radians, a ratio (the
// scale less 1), the affine coefficients as they are.
double Natural(Model model, size_t i, double value) {
  if (model == Model::kFour) return i == 2 ? value / kArcsecPerRadian : i == 3 ? value / 1e6 : value;
  if (model == Model::kSeven) {
    return i >= 3 && i <= 5 ? value / kArcsecPerRadian : i == 6 ? value / 1e6 : value;
  }
  return value;
}

// Recovered to 1e-9 of each parameter in its own units (relative for a
// value beyond 1: a shift of a thousand metres computed from coordinates
// of millions keeps no more digits than the doubles carry).
TEST_P(ExactPairs, RecoverTheirParameters) {
  const Recovery& r = GetParam();
  const Fit fit = FitTransform(r.truth.model, PairsOf(r.truth, r.sources), r.truth.source,
                               r.truth.target);
  ASSERT_TRUE(fit.ok) << fit.error;
  const Model m = r.truth.model;
  for (size_t i = 0; i < ParameterNames(m).size(); ++i) {
    const double want = Natural(m, i, r.truth.p[i]);
    EXPECT_NEAR(Natural(m, i, fit.transform.p[i]), want,
                r.tolerance * std::max(1.0, std::abs(want)))
        << ParameterNames(m)[i];
  }
  for (const Residual& v : fit.residuals) EXPECT_FALSE(v.outlier) << v.name;
  EXPECT_LT(fit.rms, 1e-6);
}

Transform Four() { return {Model::kFour, {-1234.5678, 2345.6789, -123.456, 12.3456}}; }
Transform Affine() {
  return {Model::kAffine, {-512.25, 1.0000123, -0.0003456, 812.75, 0.0003789, 0.9999456}};
}
Transform Seven() {
  return {Model::kSeven, {-15.415, 157.025, 94.74, 1.465, -0.312, -0.08, 0.68}};
}
Transform SevenFromBeijing1954() {
  Transform t = Seven();
  t.source = FindEllipsoid("Beijing 1954");
  t.target = FindEllipsoid("CGCS2000");
  return t;
}

std::vector<Coordinates> Geocentric(const std::vector<Coordinates>& geodetic) {
  std::vector<Coordinates> out;
  for (const Coordinates& g : geodetic) {
    const Xyz p = GeodeticToCartesian(*FindEllipsoid("WGS84"), g[0], g[1], g[2]);
    out.push_back({p.x, p.y, p.z});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    EachModel, ExactPairs,
    testing::Values(Recovery{"four", Four(), SiteGrid(), 1e-9},
                    Recovery{"affine", Affine(), SiteGrid(), 1e-9},
                    Recovery{"seven_geocentric", Seven(), Geocentric(Country()), 1e-9},
                    Recovery{"seven_by_latitude", SevenFromBeijing1954(), Country(), 1e-9}),
    [](const testing::TestParamInfo<Recovery>& info) { return std::string(info.param.what); });

struct Moved {
  const char* what;
  Transform truth;
  std::vector<Coordinates> sources;
  Coordinates shift;  // added to the target of the moved pair
};

std::vector<Coordinates> Grid(double n0, double e0, double step) {
  std::vector<Coordinates> out;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) out.push_back({n0 + i * step, e0 + j * step * 1.1, 40.0 + i});
  }
  return out;
}

std::vector<Coordinates> CountryGrid() {
  std::vector<Coordinates> out;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) out.push_back({25.0 + 5 * i, 95.0 + 7 * j, 100.0 * i});
  }
  return out;
}

class MovedPair : public testing::TestWithParam<Moved> {};

TEST_P(MovedPair, IsNamedByItsResidual) {
  const Moved& m = GetParam();
  std::vector<CommonPoint> pairs = PairsOf(m.truth, m.sources);
  const size_t moved = 6;
  for (int i = 0; i < 3; ++i) pairs[moved].target[i] += m.shift[i];
  const Fit fit = FitTransform(m.truth.model, pairs, m.truth.source, m.truth.target);
  ASSERT_TRUE(fit.ok) << fit.error;
  for (size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(fit.residuals[i].outlier, i == moved) << fit.residuals[i].name;
  }
  EXPECT_GT(fit.residuals[moved].length, 0.04);
  EXPECT_GT(fit.rms, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    EachModel, MovedPair,
    testing::Values(Moved{"four", Four(), Grid(3381000, 505000, 150), {0.05, 0, 0}},
                    Moved{"affine", Affine(), Grid(3381000, 505000, 150), {0.03, -0.04, 0}},
                    Moved{"seven", Seven(), Geocentric(CountryGrid()), {0, 0.05, 0}},
                    // 5 cm north, in degrees of latitude
                    Moved{"seven_by_latitude", SevenFromBeijing1954(), CountryGrid(),
                          {0.05 / 111000.0, 0, 0}}),
    [](const testing::TestParamInfo<Moved>& info) { return std::string(info.param.what); });

struct TooFew {
  Model model;
  size_t pairs;
  bool refused;
};

class TooFewPairs : public testing::TestWithParam<TooFew> {};

TEST_P(TooFewPairs, AreRefusedWithTheLeastNamed) {
  const TooFew& c = GetParam();
  Transform t = c.model == Model::kFour ? Four() : c.model == Model::kAffine ? Affine() : Seven();
  std::vector<Coordinates> sources =
      c.model == Model::kSeven ? Geocentric(Country()) : SiteGrid();
  sources.resize(c.pairs);
  const Fit fit = FitTransform(c.model, PairsOf(t, sources));
  EXPECT_EQ(fit.ok, !c.refused) << fit.error;
  if (c.refused) {
    const std::string least = std::to_string(MinimumPairs(c.model));
    EXPECT_NE(fit.error.find("needs at least " + least + " common points"), std::string::npos)
        << fit.error;
  }
}

INSTANTIATE_TEST_SUITE_P(EachModel, TooFewPairs,
                         testing::Values(TooFew{Model::kFour, 0, true}, TooFew{Model::kFour, 1, true},
                                         TooFew{Model::kFour, 2, false},
                                         TooFew{Model::kAffine, 2, true},
                                         TooFew{Model::kAffine, 3, false},
                                         TooFew{Model::kSeven, 2, true},
                                         TooFew{Model::kSeven, 3, false}));

TEST(Fit, RefusesPointsThatDoNotFixTheParameters) {
  // Enough pairs, but on one spot (four) or on one line (affine, seven).
  const std::vector<Coordinates> spot(3, {100.0, 200.0, 0});
  EXPECT_NE(FitTransform(Model::kFour, PairsOf(Four(), spot)).error.find("one spot"),
            std::string::npos);
  const std::vector<Coordinates> line = {{0, 0, 0}, {10, 10, 0}, {25, 25, 0}, {40, 40, 0}};
  EXPECT_NE(FitTransform(Model::kAffine, PairsOf(Affine(), line)).error.find("one line"),
            std::string::npos);
  const std::vector<Coordinates> axis = {
      {6378137, 0, 0}, {6378137, 1000, 1000}, {6378137, 3000, 3000}};
  EXPECT_NE(FitTransform(Model::kSeven, PairsOf(Seven(), axis)).error.find("one line"),
            std::string::npos);
  std::vector<CommonPoint> nan = PairsOf(Four(), SiteGrid());
  nan[2].target[1] = std::nan("");
  EXPECT_FALSE(FitTransform(Model::kFour, nan).ok);
}

TEST(Ellipsoid, NamesAndGeodeticToCartesian) {
  ASSERT_NE(FindEllipsoid("Xi'an 1980"), nullptr);
  EXPECT_EQ(FindEllipsoid("Xi'an 1980")->a, 6378140.0);
  EXPECT_EQ(FindEllipsoid("beijing-1954")->a, 6378245.0);
  EXPECT_EQ(FindEllipsoid("GRS80"), FindEllipsoid("CGCS2000"));
  EXPECT_EQ(FindEllipsoid("WGS 84")->inverse_f, 298.257223563);
  EXPECT_EQ(FindEllipsoid("Clarke"), nullptr);
  const Ellipsoid& wgs = *FindEllipsoid("WGS84");
  // On the equator at Greenwich: (a, 0, 0); at the pole: the semi-minor axis.
  const Xyz equator = GeodeticToCartesian(wgs, 0, 0, 0);
  EXPECT_NEAR(equator.x, 6378137.0, 1e-9);
  EXPECT_NEAR(equator.y, 0.0, 1e-9);
  const Xyz pole = GeodeticToCartesian(wgs, 90, 0, 100);
  EXPECT_NEAR(pole.z, 6356752.314245 + 100, 1e-6);
  for (const Coordinates& g : Country()) {
    const Xyz p = GeodeticToCartesian(wgs, g[0], g[1], g[2]);
    double lat = 0, lon = 0, h = 0;
    CartesianToGeodetic(wgs, p, lat, lon, h);
    EXPECT_NEAR(lat, g[0], 1e-11);
    EXPECT_NEAR(lon, g[1], 1e-11);
    EXPECT_NEAR(h, g[2], 1e-6);
  }
}

TEST(ParameterFile, ReadsBackExactlyWhatWasWritten) {
  Transform awkward = Four();
  awkward.p = {0.1 + 0.2, -1e-300, 1.0 / 3.0, 6.02214076e23};
  for (const Transform& t : {Four(), Affine(), Seven(), SevenFromBeijing1954(), awkward}) {
    const Fit fit = FitTransform(t.model, PairsOf(t, t.model == Model::kSeven && !t.source
                                                          ? Geocentric(Country())
                                                      : t.model == Model::kSeven ? Country()
                                                                                 : SiteGrid()),
                                 t.source, t.target);
    ASSERT_TRUE(fit.ok) << fit.error;
    for (const Fit* with : {static_cast<const Fit*>(nullptr), &fit}) {
      const std::string text = WriteParameterFile(t, with);
      std::string error;
      const std::optional<Transform> back = ReadParameterFile(text, error);
      ASSERT_TRUE(back) << error << "\n" << text;
      EXPECT_EQ(*back, t) << text;
    }
  }
  // The fitted transformation itself, through its file.
  const Fit fit = FitTransform(Model::kFour, PairsOf(Four(), SiteGrid()));
  std::string error;
  EXPECT_EQ(ReadParameterFile(WriteParameterFile(fit.transform, &fit), error), fit.transform);
}

TEST(ParameterFile, TheTextOfAFourParameterFile) {
  Transform t{Model::kFour, {3381000, 505000, 20.5, -3.25}};
  EXPECT_EQ(WriteParameterFile(t),
            "# RAF Desk transformation parameters (docs/transform.md)\n"
            "raf-transform 1\nmodel four\ndn 3381000\nde 505000\nrotation 20.5\nscale -3.25\n");
  // Hand-written: blanks, CR LF and comments are taken.
  std::string error;
  const auto back = ReadParameterFile(
      "\r\n# site grid\r\nraf-transform 1\r\nmodel  four\r\n scale -3.25\r\nrotation 20.5\r\n"
      "de 505000\r\ndn\t3381000\r\n",
      error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, t);
}

struct BadFile {
  const char* text;
  const char* says;
};

class BadParameterFile : public testing::TestWithParam<BadFile> {};

TEST_P(BadParameterFile, IsRefusedNamingTheLine) {
  std::string error;
  EXPECT_FALSE(ReadParameterFile(GetParam().text, error));
  EXPECT_EQ(error, GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadParameterFile,
    testing::Values(
        BadFile{"", "line 0: an empty file, no transformation parameters"},
        BadFile{"N,E\n1,2\n",
                "line 1: not a transformation parameter file (it begins \"raf-transform 1\")"},
        BadFile{"raf-transform 1\ndn 1\n", "line 2: \"dn\" before the model line"},
        BadFile{"raf-transform 1\nmodel five\n",
                "line 2: unknown model \"five\" (four, affine, seven)"},
        BadFile{"raf-transform 1\nmodel four\ndn 1\nde 2\nrotation 3\n",
                "line 5: scale is missing"},
        BadFile{"raf-transform 1\nmodel four\ndn 1\ndn 2\n", "line 4: dn given twice"},
        BadFile{"raf-transform 1\nmodel four\ndn 1,5\n", "line 3: dn is not a number: \"1,5\""},
        BadFile{"raf-transform 1\nmodel four\ndn nan\n", "line 3: dn is not a number: \"nan\""},
        BadFile{"raf-transform 1\nmodel four\ndx 1\n",
                "line 3: \"dx\" is no parameter of the four-parameter model"},
        BadFile{"raf-transform 1\nmodel four\nellipsoids WGS84 WGS84\n",
                "line 3: ellipsoids belong to the seven-parameter model"},
        BadFile{"raf-transform 1\nmodel seven\nellipsoids WGS84 Bessel\n",
                "line 3: ellipsoids takes two of CGCS2000, GRS80, WGS84, Krassovsky, "
                "Beijing1954, IAG75, Xian1980"}));

}  // namespace
}  // namespace raf::geodesy
