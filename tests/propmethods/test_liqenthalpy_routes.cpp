// Liquid enthalpy by the pair-parameter (110), corresponding-states mixture
// (203, 204, 211 to 214), hard-sphere-chain (125 to 128) and Chao-Seader
// (202) codes on sets the builder writes for methane, propane and n-butane:
// the liquid departure against the Gibbs-Helmholtz relation applied to the
// liquid fugacity coefficients of the same method (HR/RT = -T d(sum x ln
// phi)/dT at constant P), dH/dT against a central difference, the heat of
// vaporization of propane against its published correlation, the vapour's
// ideal-gas limit; and the user-added enthalpy hook of both phases.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "builtdb.h"
#include "descjson.h"
#include "kvalfug/flcalc.h"
#include "mevlon511.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/methsets.h"
#include "propmethods/vapenthalpy.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpcalc.h"
#include "userroutine.h"

namespace {

using json = descjson::Value;
constexpr double kR = 8.314471;


// Perturbed-chain parameters (no published set): eps/k (K), diameter (A),
// segments.
const std::vector<double> kEps{180.0, 230.0, 245.0}, kSigA{3.7, 3.6, 3.7}, kSeg{1.0, 1.9, 2.3};
// Chao-Seader liquid data: solubility parameters ((cal/cm3)^0.5) and liquid
// molar volumes (m3/kmol) of methane, propane and n-butane, Chao and Seader,
// AIChE J. 7 (1961) 598, Table 1.
const std::vector<double> kDelta{5.68, 6.40, 6.73}, kVol{0.0520, 0.0840, 0.1014};

// The codes with a set each (in this order, sets 1 to 12), then the
// user-added set (13).
const int kCodes[] = {110, 203, 204, 211, 212, 213, 214, 125, 126, 127, 128, 202};
constexpr int32_t kUserSet = 13;

json description() {
  const json keys = {"C1", "C3", "NC4"};
  json sets = json::array();
  for (int code : kCodes) {
    json m{{"code", code}};
    if (code == 126 || code == 128) {
      m["a"] = kEps;
      m["b"] = kSigA;
      m["eta"] = kSeg;
    } else if (code == 202) {
      m["a"] = kDelta;
      m["b"] = kVol;
    } else {
      m["keys"] = keys;
    }
    // The K-value position carries the same method where its liquid
    // fugacities have a route, for the Gibbs-Helmholtz check.
    json codes{{"6", code}, {"7", code}};
    json records = {6, 7};
    if (code == 110 || code == 204 || (code >= 125 && code <= 128)) {
      codes["1"] = code;
      records = {1, 6, 7};
    }
    sets.push_back({{"name", "L" + std::to_string(code)},
                    {"codes", codes},
                    {"method_data", json::array({{{"records", records}, {"method", m}}})}});
  }
  sets.push_back({{"name", "USER"}, {"codes", {{"6", 901}, {"7", 901}}}});
  json comps = json::array();
  // Library numbers make them library components for the Chao-Seader route.
  int32_t number = 0;
  for (const char* k : {"C1", "C3", "NC4"}) comps.push_back({{"id", k}, {"library", k}, {"number", ++number}});
  return {{"name", "LROUTES"},
          {"components", comps},
          {"method_sets", sets},
          {"correlations", json::array({{{"set", 1}, {"types", {110, 211}}, {"library", true}}})}};
}

class LiqEnthalpyRoutes : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    builtdb::BuiltDbTest::SetUp();
    openbuilt(description().dump(), "db");
  }
  static void use(int32_t set) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, set);
  }
  static propmethods::LiqEnthalpyOut liq(double t, double p, const std::vector<double>& x, int32_t opt = 1,
                                         std::span<double> hl = {}) {
    propmethods::LiqEnthalpyOut o;
    int32_t pflag = 0;
    propmethods::LIQENTHALPY(static_cast<int32_t>(x.size()), t, p, x, opt, pflag, hl, o);
    return o;
  }
  static double vap(double t, double p, const std::vector<double>& x, int32_t opt, double& dh) {
    double h = 0.0, hw = 0.0, dhw = 0.0, z = 1.0, dep = 0.0;
    int32_t status = -1, partial = 0;
    propmethods::VAPENTHALPY(static_cast<int32_t>(x.size()), t, p, x, h, dh, hw, dhw, z, opt, status, partial,
                             dep);
    EXPECT_EQ(status, 0);
    return h;
  }
  // The ideal-gas enthalpy and heat capacity of x from the stored
  // correlation, evaluated here without the dispatchers.
  static double idealgas(double t, const std::vector<double>& x, double& cp) {
    const auto n = static_cast<int32_t>(x.size());
    std::vector<double> v(x.size()), d(x.size());
    propmethods::XPCALC(110, propmethods::XPSETNUMBER(110), n, 0, 1, 0, t, 101.325, v, d);
    double h = 0.0;
    cp = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      h += x[i] * v[i];
      cp += x[i] * d[i];
    }
    return h;
  }
  // G^R/RT = sum of x ln phi of the liquid by the set's K-value method.
  static double gres(double t, double p, const std::vector<double>& x) {
    std::vector<double> lnphi(x.size());
    std::vector<int32_t> flags(x.size(), 1);
    double z = 0.0;
    int32_t status = -1, numder = 0;
    kvalfug::FLCALC(static_cast<int32_t>(x.size()), x, lnphi, t, p, z, 0, flags, 0, status, numder);
    EXPECT_EQ(status, 0);
    double g = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) g += x[i] * lnphi[i];
    return g;
  }
};

const std::vector<double> kLiquid{0.1, 0.4, 0.5};

TEST_F(LiqEnthalpyRoutes, DepartureFollowsTheLiquidFugacityCoefficients) {
  const double t = 300.0, p = 6000.0, h = 0.05;
  int checked = 0;
  for (std::size_t s = 0; s < std::size(kCodes); ++s) {
    const int code = kCodes[s];
    if (!(code == 110 || code == 204 || (code >= 125 && code <= 128))) continue;
    use(static_cast<int32_t>(s + 1));
    const propmethods::LiqEnthalpyOut o = liq(t, p, kLiquid);
    EXPECT_EQ(o.status, 0) << code;
    const double fromphi = -t * (gres(t + h, p, kLiquid) - gres(t - h, p, kLiquid)) / (2 * h);
    EXPECT_LT(o.hdeprt, -1.0) << code;  // a liquid, well away from the ideal gas
    EXPECT_NEAR(o.hdeprt, fromphi, 1e-5 * std::fabs(fromphi)) << code;
    double cp = 0.0;
    EXPECT_NEAR(o.h, idealgas(t, kLiquid, cp) + kR * t * o.hdeprt, 1e-9 * std::fabs(o.h)) << code;
    ++checked;
  }
  EXPECT_EQ(checked, 6);
}

TEST_F(LiqEnthalpyRoutes, TemperatureDerivativeAgreesWithACentralDifference) {
  const double t = 300.0, p = 6000.0;
  for (std::size_t s = 0; s < std::size(kCodes); ++s) {
    const int code = kCodes[s];
    use(static_cast<int32_t>(s + 1));
    const double fd = (liq(t + 0.01, p, kLiquid, 0).h - liq(t - 0.01, p, kLiquid, 0).h) / 0.02;
    // The corresponding-states mixture methods difference over 1 K
    // themselves, holding the pseudo-critical constants; those of 212 vary
    // with T (the exponent of its mixing rule), which its term leaves out.
    const bool cs = code == 203 || code == 204 || (code >= 211 && code <= 214);
    const double tol = code == 212 ? 2e-2 : cs ? 1e-3 : 1e-5;
    EXPECT_NEAR(liq(t, p, kLiquid).dhdt, fd, tol * std::fabs(fd)) << code;
  }
}

// Propane at its normal boiling point, 231.04 K (CRC Handbook), 101.325
// kPa: the vapour less the liquid enthalpy of a route against DIPPR
// equation 106 with the constants of Perry's Chemical Engineers' Handbook,
// 8th ed., Table 2-150 (C1 = 29209 J/mol, C2 = 0.78237, C3 = -0.77319,
// C4 = 0.39246, Tc = 369.83 K): 18.75 kJ/mol.
double published_hvap_propane(double t) {
  const double tr = t / 369.83;
  return 29209.0 * std::pow(1.0 - tr, 0.78237 - 0.77319 * tr + 0.39246 * tr * tr);
}

// The equation of state and the corresponding-states methods hold it within
// 3 %; the Chao-Seader liquid (a correlation of the liquid fugacity
// coefficient, differentiated in T) holds heats less well: within 6 % (it
// comes out 5 % low). At 1e-4 kPa every vapour is the ideal gas.
TEST_F(LiqEnthalpyRoutes, HeatOfVaporizationOfPropaneAndTheIdealGasVapour) {
  const double t = 231.04, p = 101.325, published = published_hvap_propane(t);
  const std::vector<double> x{0.0, 1.0, 0.0};
  for (std::size_t s = 0; s < std::size(kCodes); ++s) {
    const int code = kCodes[s];
    use(static_cast<int32_t>(s + 1));
    double dh = 0.0, cp = 0.0;
    const double hv = vap(t, p, x, 1, dh), hl = liq(t, p, x).h;
    // The hard-sphere-chain parameters are no published set (126, 128) or
    // are compared in the test below (125, 127).
    if (code < 125 || code > 128) {
      EXPECT_NEAR(hv - hl, published, (code == 202 ? 0.06 : 0.03) * published) << code;
    }
    EXPECT_LT(hl, idealgas(t, x, cp)) << code;
    EXPECT_NEAR(vap(t, 1e-4, kLiquid, 1, dh), idealgas(t, kLiquid, cp), 1e-3) << code;
    EXPECT_NEAR(dh, cp, 1e-5 * cp) << code;
  }
}

// The same with the HR-SAFT parameters of Huang and Radosz (1990), which the
// builder stores: their equation gives 19.05 kJ/mol here (1.6 % high), held
// to 3 % as the other equations of state. (A dispersion energy that followed
// 1/T^2 instead of (u0/kT)(1 + e/kT) made it 50.5 kJ/mol.)
TEST_F(LiqEnthalpyRoutes, HeatOfVaporizationOfPropaneByHrSaft) {
  const double t = 231.04, p = 101.325, published = published_hvap_propane(t);
  const std::vector<double> x{0.0, 1.0, 0.0};
  for (std::size_t s = 0; s < std::size(kCodes); ++s) {
    if (kCodes[s] != 125 && kCodes[s] != 127) continue;
    use(static_cast<int32_t>(s + 1));
    double dh = 0.0;
    EXPECT_NEAR(vap(t, p, x, 1, dh) - liq(t, p, x).h, published, 0.03 * published) << kCodes[s];
  }
}

// The Chao-Seader route's per-component liquid enthalpies: with t = 1 they
// are written and weigh to the liquid's enthalpy.
TEST_F(LiqEnthalpyRoutes, ChaoSeaderPerComponentEnthalpies) {
  use(static_cast<int32_t>(std::size(kCodes)));
  std::vector<double> hl(3, -1.5e35);
  const propmethods::LiqEnthalpyOut o = liq(280.0, 3000.0, kLiquid, 11, hl);
  double sum = 0.0;
  for (std::size_t i = 0; i < 3; ++i) sum += kLiquid[i] * hl[i];
  EXPECT_NEAR(sum, o.h, 1e-9 * std::fabs(o.h));
  // Nothing in the liquid: status 2, as on every route.
  EXPECT_EQ(liq(280.0, 3000.0, {0.0, 0.0, 0.0}).status, 2);
}

using usertest::answer;

class UserEnthalpy : public LiqEnthalpyRoutes {
 protected:
  usertest::Installed installed;
  void SetUp() override {
    LiqEnthalpyRoutes::SetUp();
    use(kUserSet);
  }
};

// Fractions that single precision holds exactly, as the interface area does.
const std::vector<double> kQuarters{0.25, 0.25, 0.5};

TEST_F(UserEnthalpy, DepartureAnswerIsAddedToTheIdealGas) {
  answer.status = 0;
  answer.v1 = -4.5f;
  answer.v2 = -4.25f;  // H/RT at T + 1 K
  const double t = 250.0, p = 2000.0;
  double cp = 0.0;
  const double hig = idealgas(t, kQuarters, cp);
  const double want = hig + kR * t * -4.5, wantd = cp + kR * ((t + 1.0) * -4.25 - t * -4.5);
  std::vector<double> hl(3, 0.0);
  const propmethods::LiqEnthalpyOut o = liq(t, p, kQuarters, 11, hl);
  EXPECT_EQ(answer.calls, 1);
  EXPECT_NEAR(o.h, want, 1e-9 * std::fabs(want));
  EXPECT_NEAR(o.dhdt, wantd, 1e-9 * std::fabs(wantd));
  EXPECT_EQ(o.hdeprt, 0.0);
  std::vector<double> v(3), d(3);
  propmethods::XPCALC(110, propmethods::XPSETNUMBER(110), 3, 0, 0, 0, t, 101.325, v, d);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(hl[i], v[i] + kR * t * -4.5, 1e-9 * std::fabs(hl[i]));
  // The vapour the same way, its per-component values in the vapour's vector.
  double dh = 0.0;
  EXPECT_NEAR(vap(t, p, kQuarters, 11, dh), want, 1e-9 * std::fabs(want));
  EXPECT_NEAR(dh, wantd, 1e-9 * std::fabs(wantd));
  EXPECT_EQ(answer.calls, 2);
  EXPECT_NEAR(propmethods::VAPHWORK.hv[2], v[2] + kR * t * -4.5, 1e-9 * std::fabs(v[2]));
}

TEST_F(UserEnthalpy, TotalAnswers) {
  const double t = 250.0, p = 2000.0;
  // Status 1: the total H/RT; without a derivative request the step is 0
  // and dH/dT is R T (VUSER2 - VUSER1), undivided.
  answer.status = 1;
  answer.v1 = -6.0f;
  answer.v2 = -5.5f;
  std::vector<double> hl(3, 0.0);
  propmethods::LiqEnthalpyOut o = liq(t, p, kQuarters, 10, hl);
  EXPECT_NEAR(o.h, kR * t * -6.0, 1e-9);
  EXPECT_NEAR(o.dhdt, kR * t * 0.5, 1e-9);
  // The per-component enthalpies carry the departure and weigh to H.
  double sum = 0.0;
  for (std::size_t i = 0; i < 3; ++i) sum += kQuarters[i] * hl[i];
  EXPECT_NEAR(sum, o.h, 1e-9 * std::fabs(o.h));
  o = liq(t, p, kQuarters, 1);
  EXPECT_NEAR(o.dhdt, kR * ((t + 1.0) * -5.5 - t * -6.0), 1e-9);
  // Status 2: the per-component values are the routine's own.
  answer.status = 2;
  answer.r2 = {-7.0f, -6.5f, -6.25f};
  o = liq(t, p, kQuarters, 11, hl);
  EXPECT_NEAR(o.h, kR * t * -6.0, 1e-9);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(hl[i], kR * t * answer.r2[i], 1e-9);
}

// A status the dispatch does not take: both phases go on with their own
// routes (for a user code the departure route, with no departure of its
// own: the ideal gas).
TEST_F(UserEnthalpy, UnansweredRequestGoesOnWithTheOrdinaryRoute) {
  answer.status = 7;
  const double t = 250.0, p = 2000.0;
  double cp = 0.0, dh = 0.0;
  const double hig = idealgas(t, kLiquid, cp);
  const propmethods::LiqEnthalpyOut o = liq(t, p, kLiquid);
  EXPECT_EQ(answer.calls, 1);
  EXPECT_NEAR(o.h, hig, 1e-9 * std::fabs(hig));
  EXPECT_NEAR(o.dhdt, cp, 1e-9 * cp);
  EXPECT_NEAR(vap(t, p, kLiquid, 1, dh), hig, 1e-9 * std::fabs(hig));
  EXPECT_EQ(answer.calls, 2);
}

// Status 99: the routine cannot serve the request, and the run ends.
TEST_F(UserEnthalpy, FatalStatusEndsTheRun) {
  usertest::expect_run_ends([] { liq(250.0, 2000.0, kLiquid); }, "ENTHALPY");
  EXPECT_EQ(answer.calls, 1);
}

}  // namespace
