// The worked examples of a published standard, reproduced: IOGP
// Publication 373-7-2, Geomatics Guidance Note 7 part 2, "Coordinate
// Conversions and Transformations including Formulas", whose examples give
// each method's parameters, one source point and its target, rounded as
// printed there:
//
//   Similarity transformation (EPSG method 9621), ED50 / UTM zone 31N to
//   ETRS89 / UTM zone 31N: XT0 = -129.549 m, YT0 = -208.185 m,
//   M = 1.0000015504, rotation 1.56504"; E 300000.000, N 4500000.000 to
//   E 299905.060, N 4499796.515.
//   Affine parametric transformation (EPSG method 9624), Jamaica 1875 /
//   Jamaica (Old Grid) to JAD69 / Jamaica National Grid: A0 = 82357.457,
//   A1 = 0.304794369, A2 = 0.000015417425, B0 = 28091.324,
//   B1 = -0.000015417425, B2 = 0.304794369; E 553900, N 482500 to
//   E 251190.497, N 175146.067.
//   Position Vector transformation (EPSG method 1033), WGS 72 to WGS 84:
//   tX = tY = 0, tZ = 4.5 m, rX = rY = 0, rZ = 0.554", dS = 0.219 ppm;
//   X 3657660.66, Y 255768.55, Z 5201382.11 to X 3657660.78,
//   Y 255778.43, Z 5201387.75.
//
// Each example is taken twice: the guidance note's parameters applied to
// its point give its target, to the digits it prints; and a fit from
// common points made by the guidance note's own formula (written out here,
// not through Apply) gives its parameters back, to 0.1 mm and 0.01", and
// with them the example's target.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geodesy/fit.h"

namespace raf::geodesy {
namespace {

constexpr double kArcsecPerRadian = 648000.0 / std::numbers::pi;

// value rounded to `places` decimals, as the guidance note prints it.
double Printed(double value, int places) {
  const double scale = std::pow(10.0, places);
  return std::round(value * scale) / scale;
}

// Pairs around a centre: the source points and the targets the formula
// gives, each named as a common point of the fit.
template <typename Formula>
std::vector<CommonPoint> PairsAround(const Coordinates& centre, double spread, Formula formula) {
  const double offsets[][3] = {{0, 0, 0},   {1, 0.3, 0.1}, {-0.7, 1, -0.2},
                               {0.4, -1, 0.3}, {-1, -0.6, 0}, {0.8, 0.9, -0.1}};
  std::vector<CommonPoint> pairs;
  for (const auto& o : offsets) {
    const Coordinates s{centre[0] + o[0] * spread, centre[1] + o[1] * spread,
                        centre[2] + o[2] * spread};
    pairs.push_back({"K" + std::to_string(pairs.size() + 1), s, formula(s)});
  }
  return pairs;
}

// Similarity, as the guidance note writes it, in N, E order:
// E' = XT0 + M (E cos t + N sin t), N' = YT0 + M (-E sin t + N cos t).
constexpr double kXt0 = -129.549, kYt0 = -208.185, kM = 1.0000015504, kTheta = 1.56504;
Coordinates SimilarityFormula(const Coordinates& c) {
  const double t = kTheta / kArcsecPerRadian;
  const double n = c[0], e = c[1];
  return {kYt0 + kM * (-e * std::sin(t) + n * std::cos(t)),
          kXt0 + kM * (e * std::cos(t) + n * std::sin(t)), c[2]};
}

TEST(PublishedExample, SimilarityTransformationParametersGiveItsTarget) {
  // The card's four-parameter model: shift N, shift E, rotation, scale.
  const Transform t{Model::kFour, {kYt0, kXt0, kTheta, (kM - 1) * 1e6}};
  const Coordinates got = Apply(t, {4500000.000, 300000.000, 0});
  EXPECT_DOUBLE_EQ(Printed(got[0], 3), 4499796.515);
  EXPECT_DOUBLE_EQ(Printed(got[1], 3), 299905.060);
}

TEST(PublishedExample, SimilarityTransformationFittedFromCommonPoints) {
  const Fit fit =
      FitTransform(Model::kFour, PairsAround({4500000, 300000, 0}, 5000, SimilarityFormula));
  ASSERT_TRUE(fit.ok) << fit.error;
  EXPECT_NEAR(fit.transform.p[0], kYt0, 1e-4);
  EXPECT_NEAR(fit.transform.p[1], kXt0, 1e-4);
  EXPECT_NEAR(fit.transform.p[2], kTheta, 0.01);
  EXPECT_NEAR(fit.transform.p[3], (kM - 1) * 1e6, 1e-4);
  const Coordinates got = Apply(fit.transform, {4500000.000, 300000.000, 0});
  EXPECT_DOUBLE_EQ(Printed(got[0], 3), 4499796.515);
  EXPECT_DOUBLE_EQ(Printed(got[1], 3), 299905.060);
  EXPECT_LT(fit.rms, 1e-6);
}

// Affine parametric: E' = A0 + A1 E + A2 N, N' = B0 + B1 E + B2 N.
constexpr double kA0 = 82357.457, kA1 = 0.304794369, kA2 = 0.000015417425;
constexpr double kB0 = 28091.324, kB1 = -0.000015417425, kB2 = 0.304794369;
Coordinates AffineFormula(const Coordinates& c) {
  const double n = c[0], e = c[1];
  return {kB0 + kB1 * e + kB2 * n, kA0 + kA1 * e + kA2 * n, c[2]};
}

TEST(PublishedExample, AffineParametricTransformation) {
  // The card's affine model, N first: N' = a0 + a1 N + a2 E, E' = b0 + b1 N + b2 E.
  const Transform t{Model::kAffine, {kB0, kB2, kB1, kA0, kA2, kA1}};
  const Coordinates applied = Apply(t, {482500, 553900, 0});
  EXPECT_DOUBLE_EQ(Printed(applied[0], 3), 175146.067);
  EXPECT_DOUBLE_EQ(Printed(applied[1], 3), 251190.497);

  const Fit fit = FitTransform(Model::kAffine, PairsAround({482500, 553900, 0}, 20000, AffineFormula));
  ASSERT_TRUE(fit.ok) << fit.error;
  const double want[] = {kB0, kB2, kB1, kA0, kA2, kA1};
  for (int i = 0; i < 6; ++i) {
    // The shifts to 0.1 mm, the coefficients to 1e-9.
    EXPECT_NEAR(fit.transform.p[i], want[i], i == 0 || i == 3 ? 1e-4 : 1e-9) << i;
  }
  const Coordinates got = Apply(fit.transform, {482500, 553900, 0});
  EXPECT_DOUBLE_EQ(Printed(got[0], 3), 175146.067);
  EXPECT_DOUBLE_EQ(Printed(got[1], 3), 251190.497);
}

// Position Vector: X' = T + (1 + dS) R X with R = [1 -rZ rY; rZ 1 -rX;
// -rY rX 1]. The card's seven-parameter model turns the frame (its R is
// the transpose), so its rotations are the guidance note's with their
// signs changed.
constexpr double kTz = 4.5, kRz = 0.554, kDs = 0.219;
Coordinates PositionVectorFormula(const Coordinates& c) {
  const double rz = kRz / kArcsecPerRadian, m = 1 + kDs / 1e6;
  return {m * (c[0] - rz * c[1]), m * (rz * c[0] + c[1]), kTz + m * c[2]};
}

// The guidance note prints X as 3657660.78 where its formula gives
// 3657660.774: its target is held to its last printed digit, 0.01 m.
void ExpectPrintedTarget(const Coordinates& got) {
  EXPECT_NEAR(got[0], 3657660.78, 0.01);
  EXPECT_DOUBLE_EQ(Printed(got[1], 2), 255778.43);
  EXPECT_DOUBLE_EQ(Printed(got[2], 2), 5201387.75);
}

TEST(PublishedExample, PositionVectorTransformation) {
  const Transform t{Model::kSeven, {0, 0, kTz, 0, 0, -kRz, kDs}};
  ExpectPrintedTarget(Apply(t, {3657660.66, 255768.55, 5201382.11}));

  const Fit fit = FitTransform(
      Model::kSeven, PairsAround({3657660.66, 255768.55, 5201382.11}, 300000, PositionVectorFormula));
  ASSERT_TRUE(fit.ok) << fit.error;
  const double want[] = {0, 0, kTz, 0, 0, -kRz, kDs};
  for (int i = 0; i < 7; ++i) {
    // Shifts to 0.1 mm, rotations to 0.01", the scale to 0.001 ppm.
    EXPECT_NEAR(fit.transform.p[i], want[i], i < 3 ? 1e-4 : i < 6 ? 0.01 : 1e-3) << i;
  }
  ExpectPrintedTarget(Apply(fit.transform, {3657660.66, 255768.55, 5201382.11}));
  // And the formula's own figure, to 0.1 mm.
  EXPECT_NEAR(Apply(fit.transform, {3657660.66, 255768.55, 5201382.11})[0],
              PositionVectorFormula({3657660.66, 255768.55, 5201382.11})[0], 1e-4);
}

}  // namespace
}  // namespace raf::geodesy
