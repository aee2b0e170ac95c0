// Water and steam against IAPWS-95 (waterref.tsv): the vapour-pressure
// equation, the saturation temperature, and volume, enthalpy, entropy and
// dH/dT of compressed liquid and steam on each route, each with the
// tolerance of the formulation it compares. Both sides use the triple-point
// liquid as reference state, so values are compared without offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "waterref.h"

namespace {

using namespace propmethods;
using watertest::kMw;
using watertest::waterref;
using watertest::wprop;

constexpr int32_t kFundamental = 1;  // Keenan-Keyes-Hill-Moore 1969
constexpr int32_t kCorrelation = 0;  // Keenan-Keyes 1936 steam, liquid polynomials

std::string where(const watertest::StateRow& r, int32_t w4) {
  return (r.phase == kWpSteam ? "steam " : "liquid ") + std::to_string(r.t) + " K " + std::to_string(r.p) +
         " kPa, w4 " + std::to_string(w4);
}

// |value - ref| within rel |ref| or abs, whichever is larger.
void near(double value, double ref, double rel, double abs, const std::string& what) {
  EXPECT_LE(std::abs(value - ref), std::max(rel * std::abs(ref), abs)) << what << ": " << value << " vs " << ref;
}

// The three-segment Antoine equation against the IAPWS-95 saturation
// pressure from the triple point to 640 K: within 2.5 % (its worst, -2.4 %,
// is at the triple point), on every route.
TEST(WaterVsIapws, VapourPressureEquationWithinTwoAndAHalfPercent) {
  ASSERT_EQ(waterref().psat.size(), 38u);
  for (const auto& r : waterref().psat) {
    for (int32_t w4 : {kCorrelation, kFundamental}) {
      near(wprop(kWpVapPres, w4, r.a, 101.325, kWpLiquid).value, r.b, 0.025, 0.0, "Psat at " + std::to_string(r.a));
    }
  }
}

// The inverse Antoine equation from 1 kPa to 21 MPa: the temperature is off
// by no more than a 2.5 % pressure error of the equation would make it,
// 0.025 / (d ln Psat / dT).
TEST(WaterVsIapws, SaturationTemperatureWithinTheVapourPressureTolerance) {
  ASSERT_EQ(waterref().tsat.size(), 19u);
  for (const auto& r : waterref().tsat) {
    const double t = wprop(kWpSatTemp, kFundamental, 400.0, r.a, kWpSteam).value;
    EXPECT_LE(std::abs(t - r.b), 0.025 / r.slope) << "Tsat at " << r.a << " kPa: " << t << " vs " << r.b;
  }
}

// The secant's relative pressure tolerance by pressure (kPa).
double searchtol(double p) {
  const double psia = 0.14503801 * p;
  return psia > 400.0 ? 0.001 : psia > 100.0 ? 0.005 : 0.01;
}

// Fundamental-equation route, every state of the grid:
// - enthalpy within 0.2 % (0.1 kJ/kg near the triple point, where h is near 0);
// - entropy within 0.01 kJ/(kg K);
// - liquid volume within 0.05 % to 473 K; the 1969 equation itself is up to
//   0.15 % off IAPWS-95 in hot compressed liquid (523 to 623 K);
// - steam volume within the density search's pressure tolerance + 0.1 %;
// - dH/dT (a difference over 1 F) within 2 % of cp, away from the critical
//   region (to 573 K for the liquid).
TEST(WaterVsIapws, FundamentalEquationRoute) {
  int n = 0;
  for (const auto& r : waterref().states) {
    const std::string at = where(r, kFundamental);
    const double v = wprop(kWpVolume, kFundamental, r.t, r.p, r.phase).value / kMw;
    const auto h = wprop(kWpEnthalpy, kFundamental, r.t, r.p, r.phase);
    const double s = wprop(kWpEntropy, kFundamental, r.t, r.p, r.phase).value / kMw;
    if (r.phase == kWpLiquid) {
      near(v, r.v, r.t <= 473.15 ? 5e-4 : 1.5e-3, 0.0, "v " + at);
    } else {
      near(v, r.v, searchtol(r.p) + 1e-3, 0.0, "v " + at);
    }
    near(h.value / kMw, r.h, 2e-3, 0.1, "h " + at);
    near(s, r.s, 0.0, 0.01, "s " + at);
    if (r.phase == kWpSteam || r.t <= 573.15) near(h.deriv / kMw, r.cp, 0.02, 0.0, "cp " + at);
    ++n;
  }
  EXPECT_EQ(n, 113);
}

// The enthalpy and entropy of steam asked for above its vapour pressure
// (300 K at 1 MPa, 550 K at 20 MPa, ...) are those at the vapour pressure of
// the Antoine equation: of the IAPWS-95 vapour at T and that pressure, within
// each route's tolerances above. dH/dT is looser next to saturation: on the
// fundamental route it is the difference over 1 F of two density searches,
// each to 0.5 % (1 MPa asked) or 0.1 % (20 MPa) in pressure, and there h
// falls by about 0.06 kJ/kg per kPa, so within 10 % of cp; the virial steam
// of the correlation route within 4 %. No route may answer a liquid's
// enthalpy or a negative dH/dT for steam there.
TEST(WaterVsIapws, SteamAboveItsVapourPressureHasSaturatedSteamEnthalpyAndEntropy) {
  ASSERT_EQ(waterref().capped.size(), 6u);
  for (const auto& r : waterref().capped) {
    // The cap itself: ln P = A + B / (T + C), segment 1 to 467.01 F, 2 to 596.23 F.
    const bool first = 1.8 * r.t - 459.67 <= 467.01;
    const double antoine =
        first ? std::exp(16.33631 - 3853.646 / (r.t - 44.48833)) : std::exp(17.13859 - 4631.192 / r.t);
    EXPECT_NEAR(antoine, r.p, 1e-6 * r.p);
    for (int32_t w4 : {kFundamental, kCorrelation}) {
      const std::string at = "steam " + std::to_string(r.t) + " K " + std::to_string(r.pask) + " kPa, w4 " +
                             std::to_string(w4);
      const bool fund = w4 == kFundamental;
      const auto h = wprop(kWpEnthalpy, w4, r.t, r.pask, kWpSteam);
      const double s = wprop(kWpEntropy, w4, r.t, r.pask, kWpSteam).value / kMw;
      near(h.value / kMw, r.h, fund ? 2e-3 : 6e-3, 0.0, "h " + at);
      near(s, r.s, fund ? 0.0 : 6e-3, fund ? 0.01 : 0.0, "s " + at);
      near(h.deriv / kMw, r.cp, fund ? 0.1 : 0.04, 0.0, "cp " + at);
    }
  }
}

// Correlation route, steam (the Keenan-Keyes virial equation with its
// higher terms kept, the pressure capped at the critical pressure above
// 705.4 F, and the residual entropy -integral (dB/dT) dp): volume, enthalpy
// and entropy within 0.6 % from 1 kPa to 20 MPa and 300 to 1073 K; dH/dT (a
// difference over 2 F) within 3 % of cp.
TEST(WaterVsIapws, CorrelationRouteSteamWithinSixTenthsOfAPercent) {
  int n = 0;
  for (const auto& r : waterref().states) {
    if (r.phase != kWpSteam) continue;
    const std::string at = where(r, kCorrelation);
    const auto h = wprop(kWpEnthalpy, kCorrelation, r.t, r.p, r.phase);
    near(wprop(kWpVolume, kCorrelation, r.t, r.p, r.phase).value / kMw, r.v, 6e-3, 0.0, "v " + at);
    near(h.value / kMw, r.h, 6e-3, 0.0, "h " + at);
    near(wprop(kWpEntropy, kCorrelation, r.t, r.p, r.phase).value / kMw, r.s, 6e-3, 0.0, "s " + at);
    near(h.deriv / kMw, r.cp, 0.03, 0.0, "cp " + at);
    ++n;
  }
  EXPECT_EQ(n, 60);
}

// Correlation route, compressed liquid to 20 MPa and 573 K (the range of the
// compressed-liquid correction; it is applied from 200 psia and to 400 F):
// - enthalpy within 0.6 %, or 1.5 kJ/kg (the v dP the route leaves out below 200 psia);
// - entropy (saturated liquid, no pressure term) within 0.01 kJ/(kg K) plus
//   2.5e-6 kJ/(kg K) per kPa for the -integral (dv/dT) dP it leaves out;
// - volume (the saturated-liquid correlation, no compression) within 0.1 % to 1 MPa.
TEST(WaterVsIapws, CorrelationRouteLiquid) {
  int n = 0;
  for (const auto& r : waterref().states) {
    if (r.phase != kWpLiquid || r.p > 20000.0 || r.t > 573.15) continue;
    const std::string at = where(r, kCorrelation);
    near(wprop(kWpEnthalpy, kCorrelation, r.t, r.p, r.phase).value / kMw, r.h, 6e-3, 1.5, "h " + at);
    near(wprop(kWpEntropy, kCorrelation, r.t, r.p, r.phase).value / kMw, r.s, 0.0, 0.01 + 2.5e-6 * r.p,
         "s " + at);
    if (r.p <= 1000.0) near(wprop(kWpVolume, kCorrelation, r.t, r.p, r.phase).value / kMw, r.v, 1e-3, 0.0, "v " + at);
    ++n;
  }
  EXPECT_EQ(n, 41);
}

}  // namespace
