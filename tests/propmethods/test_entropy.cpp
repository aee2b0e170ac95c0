// Vapour and liquid entropy on method sets of built databases: the
// departure route of the cubic codes against the ideal-gas entropy plus R
// sR/R of the independent cubic reference, dS/dT = Cp/T, the ideal-solution
// liquid, the ideal liquid of the departure route against the vapour
// pressures (Clausius-Clapeyron, S = -dG/dT), the Chao-Seader liquid against
// the Gibbs energy of its published fugacities, amounts that do not sum to 1,
// free water against IAPWS-95, and the pair-parameter, corresponding-states
// and hard-sphere-chain methods against the identities S = (H - G)/T and
// dS/dT = (dH/dT)/T with the enthalpy departure and fugacity coefficients of
// each method's own kernel, and the ideal gas at low pressure.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "eosroutefix.h"
#include "methodkernel.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/mdload.h"
#include "propmethods/methsets.h"
#include "propmethods/phaseentropy.h"
#include "propmethods/realvec.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpsvap.h"
#include "userroutine.h"
#include "waterref.h"

namespace {

using eostest::json;
using propmethods::LIQENTROPY;
using propmethods::RealVec;
using propmethods::VAPENTROPY;

constexpr double R = 8.314471;

void selectset(int32_t set) {
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, set);
  propmethods::METHODDATA.iseudp = 1;  // the roots of the cubic, as the reference has them
}

// S of a phase; dS/dT into dsdt when given, else expected 0.
double entropy(int phase, double t, double p, const std::vector<double>& x, double* dsdt = nullptr) {
  double s = 0.0, ds = -1.0, z = phase == 1 ? 1.0 : 0.05;
  int32_t st = 0;
  const std::vector<int32_t> kinds(x.size(), 0);
  if (phase == 1) {
    VAPENTROPY(static_cast<int32_t>(x.size()), t, p, x, s, ds, z, 0, 0, st);
  } else {
    LIQENTROPY(static_cast<int32_t>(x.size()), t, p, x, s, ds, z, 0, 0, kinds, st);
  }
  if (dsdt != nullptr) {
    *dsdt = ds;
  } else {
    EXPECT_EQ(ds, 0.0);
  }
  return s;
}

// sum y_i S_i of the stored enthalpy correlations (state 1 ideal gas, 2 liquid).
double correlation_sum(int32_t state, double t, const std::vector<double>& y) {
  std::vector<double> si(y.size()), dsi(y.size());
  const std::vector<int32_t> kinds(y.size(), 0);
  propmethods::XPSVAP(kinds, state, 1, static_cast<int32_t>(y.size()), 0, t, 101.325, 0, RealVec(si), RealVec(dsi));
  double s = 0.0;
  for (std::size_t i = 0; i < y.size(); ++i) s += y[i] * si[i];
  return s;
}

double ylny(const std::vector<double>& y) {
  double s = 0.0;
  for (double v : y) s += v > 0.0 ? v * std::log(v) : 0.0;
  return s;
}

class PhaseEntropy : public eostest::EosRouteTest {
 protected:
  // The components with the published correlations of the project's data
  // (ideal-gas and liquid enthalpies, heats of vaporisation, vapour
  // pressures) and the one method set given, set 1 selected.
  void open_one(const json& comps, const json& set, const std::string& sub) {
    open({{"name", "ONE"},
          {"components", comps},
          {"method_sets", json::array({set})},
          {"correlations", json::array({{{"set", 1}, {"types", {110, 211, 903, 1001}}, {"library", true}}})}},
         sub);
    selectset(1);
  }
  // Carbon dioxide and propane of the cubic reference, with the published
  // enthalpy correlations of the project's data; sets 1 and 2 PR and SRK
  // (codes 102 and 101, departure option), set 3 the ideal solution and correlation
  // routes (option 0).
  void open_co2c3() {
    const eostest::System& s = eostest::kCo2C3;
    json desc = eostest::description(s);
    const char* keys[] = {"CO2", "C3"};
    for (int i = 0; i < 2; ++i) desc["components"][i]["library"] = keys[i];
    json sets = json::array();
    for (const eostest::Eos* e : {&eostest::kPr, &eostest::kSrk}) {
      json m = eostest::methodset(s, *e, eostest::quadratic(*e), std::string(e->name) + "-S");
      m["options"] = {{"10", 3}, {"11", 3}};
      sets.push_back(m);
    }
    sets.push_back({{"name", "IDEAL"}, {"codes", {{"10", 1}, {"11", 1}}}});
    desc["method_sets"] = sets;
    // Type 216 has no published rows: a polynomial a + b T per component.
    json c216 = json::array();
    for (const char* id : {"CO2", "PROPANE"}) {
      c216.push_back({{"component", id}, {"form", 1}, {"unit", "K"}, {"coefficients", {150.0, 0.1}}});
    }
    desc["correlations"] = json::array({{{"set", 1}, {"types", {110, 211, 903}}, {"library", true}},
                                        {{"type", 216}, {"set", 1}, {"entries", c216}}});
    open(desc, "co2c3");
  }
};

TEST_F(PhaseEntropy, CubicDepartureIsTheReferenceResidualEntropy) {
  open_co2c3();
  int n = 0;
  for (const eostest::Row& r : eostest::reference_rows()) {
    if (r.system != "CO2-C3") continue;
    selectset(r.eos == "PR" ? 1 : 2);
    const int phase = r.root == 'V' ? 1 : 2;
    // S = sum y S_ig(T) + R (sR/R - ln(P/101.325) - sum y ln y).
    const double want = correlation_sum(1, r.t, r.x) + R * (r.sr - std::log(r.p / 101.325) - ylny(r.x));
    EXPECT_NEAR(entropy(phase, r.t, r.p, r.x), want, 1e-9 * std::fabs(want) + 1e-9) << r.eos << " " << r.root << " "
                                                                                       << r.t << " " << r.p;
    ++n;
  }
  EXPECT_GT(n, 50);
}

TEST_F(PhaseEntropy, TemperatureDerivativeIsHeatCapacityOverT) {
  // Cp = sum y dH_ig/dT (the stored ideal-gas enthalpy) + R cpR/R of the
  // route, against a central difference of S at constant P.
  open_co2c3();
  selectset(1);
  const std::vector<double> y = {0.3, 0.7};
  for (const auto& [t, p, phase] : {std::tuple{320.0, 500.0, 1}, std::tuple{250.0, 4000.0, 2}}) {
    std::vector<double> h(2), dh(2);
    propmethods::XPCALC(110, 1, 2, 0, 1, 0, t, p, RealVec(h), RealVec(dh));
    eostest::Out o(2);
    propmethods::MDVAPS();  // the set's block (positions 10 and 11 share it)
    ASSERT_EQ(route(102, phase, 3, t, p, y, o), 0);
    const double cp = y[0] * dh[0] + y[1] * dh[1] + R * o.out.cpr;
    const double step = 0.01;
    const double dsdt = (entropy(phase, t + step, p, y) - entropy(phase, t - step, p, y)) / (2 * step);
    EXPECT_NEAR(dsdt, cp / t, 1e-5 * cp / t) << phase;
  }
}

TEST_F(PhaseEntropy, AmountsGiveTheEntropyOfTheirMoleFractions) {
  open_co2c3();
  const std::vector<double> y = {0.4, 0.6}, amounts = {0.8, 1.2};
  for (int32_t set : {1, 3}) {
    selectset(set);
    for (int phase : {1, 2}) {
      if (set == 3 && phase == 1) continue;  // the vapour correlation route is linear in the amounts
      const double s = entropy(phase, 260.0, 2000.0, y);
      EXPECT_NEAR(entropy(phase, 260.0, 2000.0, amounts), s, 1e-10 * std::fabs(s)) << set << " " << phase;
    }
  }
}

TEST_F(PhaseEntropy, VapourCorrelationRouteIsLinearInTheAmounts) {
  open_co2c3();
  selectset(3);
  const double t = 300.0;
  const std::vector<double> y = {0.4, 0.6};
  std::vector<double> v216(2), v903(2), d(2);
  propmethods::XPCALC(216, 1, 2, 0, 0, 0, t, 500.0, RealVec(v216), RealVec(d));
  propmethods::XPCALC(903, 1, 2, 0, 0, 0, t, 500.0, RealVec(v903), RealVec(d));
  EXPECT_NEAR(v216[0], 150.0 + 0.1 * t, 1e-12);
  const double want = 0.4 * (v903[0] / t + v216[0]) + 0.6 * (v903[1] / t + v216[1]);
  EXPECT_NEAR(entropy(1, t, 500.0, y), want, 1e-12 * std::fabs(want));
  EXPECT_NEAR(entropy(1, t, 500.0, {0.8, 1.2}), 2 * want, 2e-12 * std::fabs(want));
}

TEST_F(PhaseEntropy, IdealSolutionLiquid) {
  open_co2c3();
  selectset(3);
  const std::vector<double> y = {0.25, 0.75};
  for (double t : {220.0, 280.0}) {
    EXPECT_NEAR(entropy(2, t, 3000.0, y), correlation_sum(2, t, y) - R * ylny(y), 1e-10);
  }
}

// The liquid of a code without a departure of its own under the departure
// option: methane, propane and n-butane on an ideal set (codes 1) with the
// published vapour pressures of the project's data (data/correlations.tsv,
// DIPPR equation 101: ln(Ps/Pa) = A + B/T + C ln T + D T^E).
class IdealLiquidEntropy : public PhaseEntropy {
 protected:
  void SetUp() override {
    PhaseEntropy::SetUp();
    json comps = json::array();
    for (const char* k : {"C1", "C3", "NC4"}) comps.push_back({{"id", k}, {"library", k}});
    const json set{{"name", "IDEAL"}, {"codes", {{"10", 1}, {"11", 1}}}, {"options", {{"10", 3}, {"11", 3}}}};
    open_one(comps, set, "idealliq");
  }
  struct Dippr101 {
    double a, b, c, d, e;
    double lnps(double t) const { return a + b / t + c * std::log(t) + d * std::pow(t, e) - std::log(1000.0); }  // kPa
    double dlnps(double t) const { return -b / (t * t) + c / t + d * e * std::pow(t, e - 1.0); }
  };
  static constexpr Dippr101 kPs[3] = {{39.205, -1324.4, -3.4366, 3.1019e-05, 2},   // methane, 90.69 to 190.56 K
                                      {59.078, -3492.6, -6.0669, 1.0919e-05, 2},   // propane, 85.47 to 369.83 K
                                      {66.343, -4363.2, -7.046, 9.4509e-06, 2}};  // n-butane, 134.86 to 425.12 K
};

// A pure component at its vapour pressure: its ideal-gas vapour lies the
// latent heat over T above its liquid, by Clausius-Clapeyron for an ideal
// vapour S_V - S_L = R T dln Ps/dT; the liquid's entropy does not depend on
// the pressure.
TEST_F(IdealLiquidEntropy, PureLiquidLiesTheClausiusLatentHeatBelowItsVapour) {
  const struct {
    int i;
    double t;
  } cases[] = {{0, 120.0}, {0, 180.0}, {1, 230.0}, {1, 340.0}, {2, 300.0}, {2, 400.0}};
  for (const auto& c : cases) {
    std::vector<double> x(3, 0.0);
    x[static_cast<std::size_t>(c.i)] = 1.0;
    const Dippr101& ps = kPs[c.i];
    const double p = std::exp(ps.lnps(c.t)), sl = entropy(2, c.t, p, x);
    EXPECT_NEAR(entropy(1, c.t, p, x) - sl, R * c.t * ps.dlnps(c.t), 1e-7 * std::fabs(sl)) << c.i << " " << c.t;
    EXPECT_NEAR(entropy(2, c.t, 10.0 * p, x), sl, 1e-10 * std::fabs(sl));
  }
}

// A mixture: S = -dG/dT of the liquid whose fugacities are x_i Ps_i, against
// the ideal-gas mixture at 101.325 kPa (the mixing terms cancel):
// S_L - S_V(101.325 kPa) = -R sum x_i (ln(Ps_i/101.325) + T dln Ps_i/dT).
TEST_F(IdealLiquidEntropy, MixtureIsMinusTheTemperatureDerivativeOfItsGibbsEnergy) {
  const std::vector<double> x = {0.2, 0.3, 0.5};
  for (double t : {140.0, 170.0}) {
    double want = 0.0;
    for (std::size_t i = 0; i < 3; ++i) want -= R * x[i] * (kPs[i].lnps(t) - std::log(101.325) + t * kPs[i].dlnps(t));
    EXPECT_NEAR(entropy(2, t, 3000.0, x) - entropy(1, t, 101.325, x), want, 1e-7 * std::fabs(want)) << t;
  }
}

// The Chao-Seader route (code 202) of methane, propane and n-butane, both
// phases at the departure option, its enthalpy by its own route.
class ChaoSeaderEntropy : public PhaseEntropy {
 protected:
  void SetUp() override {
    PhaseEntropy::SetUp();
    json comps = json::array(), delta = json::array(), vol = json::array();
    int32_t number = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      comps.push_back({{"id", kComp[i].key}, {"library", kComp[i].key}, {"number", ++number}});
      delta.push_back(kComp[i].delta);
      vol.push_back(kComp[i].v / 1000.0);
    }
    const json method{{"code", 202}, {"a", delta}, {"b", vol}, {"eta", {511, 310, 310}}};
    const json set{{"name", "CS"},
                   {"codes", {{"6", 202}, {"7", 202}, {"10", 202}, {"11", 202}}},
                   {"options", {{"10", 3}, {"11", 3}}},
                   {"method_data", json::array({{{"records", {6, 7, 10, 11}}, {"method", method}}})}};
    open_one(comps, set, "csentropy");
  }
  // Critical constants and acentric factors of data/components.tsv (Poling,
  // Prausnitz and O'Connell, 5th ed., App. A); solubility parameters
  // ((cal/cm3)^0.5) and liquid volumes (cm3/mol) of Chao and Seader, AIChE J.
  // 7 (1961) 598, Table 1.
  struct Comp {
    const char* key;
    double tc, pc, w, delta, v;
  };
  static constexpr Comp kComp[3] = {{"C1", 190.56, 4599.0, 0.011, 5.68, 52.0},
                                    {"C3", 369.83, 4248.0, 0.152, 6.40, 84.0},
                                    {"NC4", 425.12, 3796.0, 0.200, 6.73, 101.4}};
  // ln nu0 of the Chao-Seader pure-liquid correlation (same paper):
  // log10 nu0 = A0 + A1/Tr + A2 Tr + A3 Tr^2 + A4 Tr^3 + (A5 + A6 Tr + A7 Tr^2) Pr
  // + (A8 + A9 Tr) Pr^2 - log10 Pr + w (-4.23893 + 8.65808 Tr - 1.22060/Tr
  // - 3.15224 Tr^3 - 0.025 (Pr - 0.6)), the simple-fluid coefficients for
  // propane and n-butane, methane's own without the acentric term.
  static double lnnu0(std::size_t i, double t, double p) {
    static constexpr double simple[10] = {5.75748, -3.01761, -4.98500, 2.02299, 0.0,
                                          0.08427, 0.26667,  -0.31138, -0.02655, 0.02883};
    static constexpr double methane[10] = {2.43840, -2.24550, -0.34084, 0.00212, -0.00223,
                                           0.10486, -0.03691, 0.0,      0.0,     0.0};
    const double* a = i == 0 ? methane : simple;
    const double tr = t / kComp[i].tc, pr = p / kComp[i].pc;
    double v = a[0] + a[1] / tr + a[2] * tr + a[3] * tr * tr + a[4] * tr * tr * tr +
               (a[5] + a[6] * tr + a[7] * tr * tr) * pr + (a[8] + a[9] * tr) * pr * pr - std::log10(pr);
    if (i > 0) v += kComp[i].w * (-4.23893 + 8.65808 * tr - 1.22060 / tr - 3.15224 * tr * tr * tr - 0.025 * (pr - 0.6));
    return std::log(10.0) * v;
  }
  // ln gamma of the regular solution: V_i (delta_i - delta_m)^2 / (R T),
  // delta_m the volume-fraction mean, R = 1.98721 cal/(mol K).
  static double lngamma(std::size_t i, const std::vector<double>& x, double t) {
    double vs = 0.0, dm = 0.0;
    for (std::size_t j = 0; j < 3; ++j) {
      vs += x[j] * kComp[j].v;
      dm += x[j] * kComp[j].v * kComp[j].delta;
    }
    dm /= vs;
    return kComp[i].v * std::pow(kComp[i].delta - dm, 2) / (1.98721 * t);
  }
};

// The liquid's Gibbs energy H - T S, its enthalpy and entropy both by the
// set, is that of the liquid whose fugacities x_i gamma_i nu0_i P the
// K-values take: sum x_i (H_ig,i - T S_ig,i(101.325 kPa)) + R T sum x_i
// ln(x_i gamma_i nu0_i P/101.325). The ideal liquid of the vapour pressures
// that the route answered before missed it by 2,200 to 4,500 kJ/kmol (its
// entropy 9 to 13 kJ/(kmol K) too low).
TEST_F(ChaoSeaderEntropy, LiquidGibbsEnergyIsThatOfItsFugacities) {
  const struct {
    double t, p;
    std::vector<double> x;
  } states[] = {{250.0, 3000.0, {0.2, 0.3, 0.5}}, {300.0, 2000.0, {0.05, 0.45, 0.5}}, {340.0, 5000.0, {0.1, 0.2, 0.7}}};
  for (const auto& st : states) {
    std::vector<double> hig(3), dh(3);
    propmethods::XPCALC(110, 1, 3, 0, 0, 0, st.t, st.p, RealVec(hig), RealVec(dh));
    double want = -st.t * correlation_sum(1, st.t, st.x);
    for (std::size_t i = 0; i < 3; ++i)
      want += st.x[i] * (hig[i] + R * st.t * (std::log(st.x[i]) + lngamma(i, st.x, st.t) + lnnu0(i, st.t, st.p) +
                                               std::log(st.p / 101.325)));
    propmethods::LiqEnthalpyOut h;
    int32_t pflag = 0;
    propmethods::LIQENTHALPY(3, st.t, st.p, st.x, 0, pflag, {}, h);
    EXPECT_NEAR(h.h - st.t * entropy(2, st.t, st.p, st.x), want, 1e-7 * std::fabs(want)) << st.t;
  }
}

TEST_F(PhaseEntropy, FreeWaterFromTheSteamTables) {
  // Ethane as ideal gas with free water at position 2 (fundamental-equation
  // route of the steam tables).
  json desc{{"name", "SW"},
            {"components", json::array({{{"id", "ETHANE"}, {"library", "C2"}}, {{"id", "WATER"}, {"library", "H2O"}}})},
            {"method_sets", json::array({{{"name", "IG-FW"},
                                          {"incomplete", true},  // no vapour pressures: no K-values asked
                                          {"codes", {{"1", 1}, {"10", 1}, {"11", 1}}},
                                          {"options", {{"1", 100000}, {"10", 3}, {"11", 3}}},
                                          {"set_options", {{"1", 2}, {"3", 0}, {"4", 1}}}}})},
            {"correlations", json::array({{{"set", 1}, {"types", {110, 211}}, {"library", true}}})}};
  open(desc, "water");
  selectset(1);
  ASSERT_EQ(propmethods::THSETHEAD.fwpos, 2);
  const watertest::StateRow* ref = nullptr;
  for (const auto& r : watertest::waterref().states) {
    if (r.phase == propmethods::kWpSteam && r.t == 473.15 && r.p == 100.0) ref = &r;
  }
  ASSERT_NE(ref, nullptr);
  const double sw = ref->s * watertest::kMw;  // IAPWS-95, kJ/(kmol K)
  // Pure steam: its steam-table entropy; a liquid of water only: that of
  // liquid water (IAPWS-95 at 298.15 K and 100 kPa); an empty liquid: 0.
  EXPECT_NEAR(entropy(1, 473.15, 100.0, {0.0, 1.0}), sw, 0.01 * watertest::kMw);
  EXPECT_NEAR(entropy(2, 298.15, 100.0, {0.0, 1.0}), 0.3672000 * watertest::kMw, 0.01 * watertest::kMw);
  EXPECT_EQ(entropy(2, 298.15, 100.0, {0.0, 0.0}), 0.0);
  // Half ethane, half water at 200 kPa: the ethane as ideal gas at its own
  // 100 kPa with the mixing term of the whole vapour, and half the steam at 100 kPa.
  const double c2 = correlation_sum(1, 473.15, {1.0, 0.0});
  const double want = 0.5 * c2 + R * 0.5 * (std::log(101.325 / 100.0) - std::log(0.5)) + 0.5 * sw;
  EXPECT_NEAR(entropy(1, 473.15, 200.0, {0.5, 0.5}), want, 0.5 * 0.01 * watertest::kMw);
}

// The residual properties of a method's kernel on the block the entropy
// loader of the phase brings in.
methodkernel::Residual kernel(int code, int phase, double t, double p, const std::vector<double>& y) {
  if (phase == 1) {
    propmethods::MDVAPS();
  } else {
    propmethods::MDLIQS();
  }
  return methodkernel::residual(code, phase, t, p, y);
}

class MethodEntropy : public PhaseEntropy {
 protected:
  // Methane and propane; sets 1 to 5 the pair-parameter (110), corresponding-
  // states mixture (211), SAFT (125), perturbed-chain (126, parameters of our
  // own choosing) and corresponding-states table (201) methods for the
  // densities and both entropies (departure option).
  void open_methods() {
    auto set = [](const char* name, int code, json method) {
      return json{{"name", name},
                  {"codes", {{"8", code}, {"9", code}, {"10", code}, {"11", code}}},
                  {"options", {{"10", 3}, {"11", 3}}},
                  {"method_data", json::array({{{"records", {8, 9, 10, 11}}, {"method", method}}})}};
    };
    const json keys = {"C1", "C3"};
    const json sets = json::array(
        {set("BWRS", 110, {{"code", 110}, {"keys", keys}}), set("LK", 211, {{"code", 211}, {"keys", keys}}),
         set("SAFT", 125, {{"code", 125}, {"keys", keys}}),
         set("PHSC", 126, {{"code", 126}, {"a", {150.0, 210.0}}, {"b", {3.7, 3.6}}, {"eta", {1.0, 2.0}}}),
         set("CS", 201, {{"code", 201}})});
    const json desc{{"name", "ME"},
                    {"components", json::array({{{"id", "C1"}, {"library", "C1"}}, {{"id", "C3"}, {"library", "C3"}}})},
                    {"method_sets", sets},
                    {"correlations", json::array({{{"set", 1}, {"types", {110}}, {"library", true}}})}};
    open(desc, "methods");
  }
};

// H = sum y H_ig + R T HR/RT with the stored ideal-gas enthalpy correlation.
double enthalpy(int code, int phase, double t, double p, const std::vector<double>& y) {
  std::vector<double> h(2), dh(2);
  propmethods::XPCALC(110, 1, 2, 0, 0, 0, t, p, RealVec(h), RealVec(dh));
  return y[0] * h[0] + y[1] * h[1] + R * t * kernel(code, phase, t, p, y).hr;
}

TEST_F(MethodEntropy, GibbsHelmholtzIdentitiesOfTheMethods) {
  open_methods();
  const struct {
    int phase;
    double t, p;
    std::vector<double> y;
  } states[] = {{1, 300.0, 2000.0, {0.7, 0.3}}, {2, 250.0, 3000.0, {0.1, 0.9}}};
  const int codes[] = {110, 211, 125, 126};
  for (int k = 0; k < 4; ++k) {
    selectset(k + 1);
    for (const auto& st : states) {
      const int code = codes[k];
      const double s = entropy(st.phase, st.t, st.p, st.y);
      // D = (S - Sig)/R + sum y ln y: the departure from the ideal-gas mixture at 101.325 kPa.
      const double d = (s - correlation_sum(1, st.t, st.y)) / R + ylny(st.y);
      const methodkernel::Residual r = kernel(code, st.phase, st.t, st.p, st.y);
      EXPECT_LT(st.phase == 1 ? 0.7 : 0.0, r.z) << code;
      EXPECT_LT(r.z, st.phase == 1 ? 1.0 : 0.2) << code;
      if (r.haslnphi) {
        // S_R/R = HR/RT - G_R/RT with G_R/RT = sum y ln phi.
        EXPECT_NEAR(d, r.hr - r.glnphi - std::log(st.p / 101.325), 2e-5) << code << " " << st.phase;
      }
      // dS/dT = (dH/dT)/T at constant P, both by central differences.
      const double h = 0.01;
      const double dsdt = (entropy(st.phase, st.t + h, st.p, st.y) - entropy(st.phase, st.t - h, st.p, st.y)) / (2 * h);
      const double cp =
          (enthalpy(code, st.phase, st.t + h, st.p, st.y) - enthalpy(code, st.phase, st.t - h, st.p, st.y)) / (2 * h);
      EXPECT_NEAR(dsdt, cp / st.t, 1e-5 * cp / st.t) << code << " " << st.phase;
    }
  }
}

TEST_F(MethodEntropy, IdealGasMixtureAtLowPressure) {
  // At 1 kPa every method's vapour is the ideal-gas mixture:
  // S = sum y S_ig(T, 101.325 kPa) - R ln(P/101.325) - R sum y ln y.
  open_methods();
  const std::vector<double> y = {0.7, 0.3};
  const double t = 300.0, p = 1.0;
  const double want = correlation_sum(1, t, y) - R * (std::log(p / 101.325) + ylny(y));
  const int codes[] = {110, 211, 125, 126, 201};
  for (int k = 0; k < 5; ++k) {
    selectset(k + 1);
    EXPECT_NEAR(entropy(1, t, p, y), want, 0.01) << codes[k];
  }
}

TEST_F(MethodEntropy, AmountsGiveTheEntropyOfTheirMoleFractions) {
  open_methods();
  const std::vector<double> y = {0.1, 0.9}, amounts = {0.2, 1.8};
  const int codes[] = {110, 211, 125, 126, 201};
  for (int k = 0; k < 5; ++k) {
    selectset(k + 1);
    for (int phase : {1, 2}) {
      const double p = phase == 1 ? 500.0 : 3000.0;
      const double s = entropy(phase, 250.0, p, y);
      EXPECT_NEAR(entropy(phase, 250.0, p, amounts), s, 1e-10 * std::fabs(s)) << codes[k] << " " << phase;
    }
  }
}

// The user-added entropy methods (code 901) of both phases: methane,
// propane, n-butane and water; set 1 without free water (the vapour with the
// departure option), set 2 the same with free water at position 4.
class UserEntropy : public PhaseEntropy {
 protected:
  usertest::Installed installed;
  void SetUp() override {
    PhaseEntropy::SetUp();
    json comps = json::array();
    for (const char* k : {"C1", "C3", "NC4", "H2O"}) comps.push_back({{"id", k}, {"library", k}});
    const json sets = json::array({{{"name", "USER"}, {"codes", {{"10", 901}, {"11", 901}}}, {"options", {{"11", 3}}}},
                                   {{"name", "USER-FW"},
                                    {"incomplete", true},  // no vapour pressures: no K-values asked
                                    {"codes", {{"1", 1}, {"10", 901}, {"11", 901}}},
                                    {"options", {{"1", 100000}, {"11", 3}}},
                                    {"set_options", {{"1", 4}}}}});
    open({{"name", "UE"},
          {"components", comps},
          {"method_sets", sets},
          {"correlations", json::array({{{"set", 1}, {"types", {110, 211}}, {"library", true}}})}},
         "user");
    selectset(1);
  }
};

using usertest::answer;

// Fractions that single precision holds exactly, as the interface area does.
const std::vector<double> kQuarters{0.25, 0.25, 0.5, 0.0};

TEST_F(UserEntropy, DepartureAnswerIsAddedToTheIdealGasMixture) {
  // S = sum y S_ig(T, 101.325 kPa) - R sum y ln y - R ln(P/101.325) + R S_dep/R,
  // for either phase; amounts are normalised first.
  answer.status = 0;
  answer.v1 = -0.75f;
  const double t = 280.0, p = 2000.0;
  const double want = correlation_sum(1, t, kQuarters) - R * (ylny(kQuarters) + std::log(p / 101.325)) + R * -0.75;
  for (int phase : {1, 2}) {
    EXPECT_NEAR(entropy(phase, t, p, {0.5, 0.5, 1.0, 0.0}), want, 1e-10 * std::fabs(want)) << phase;
    EXPECT_EQ(answer.kind, 3);
    EXPECT_EQ(answer.phase, phase);
    EXPECT_EQ(answer.x2, std::vector<float>({0.25f, 0.25f, 0.5f, 0.0f}));
  }
  EXPECT_EQ(answer.calls, 2);
  // A pure component at 101.325 kPa with no departure: its ideal-gas entropy.
  answer.v1 = 0.0f;
  const double c3 = correlation_sum(1, t, {0.0, 1.0, 0.0, 0.0});
  EXPECT_NEAR(entropy(1, t, 101.325, {0.0, 2.0, 0.0, 0.0}), c3, 1e-12 * std::fabs(c3));
}

// With a derivative request (the step is 1 K) the departure answer gives
// dS/dT = sum y dS_ig/dT + R (VUSER2 - VUSER1): the ideal-gas part against a
// central difference of the dispatch's own S.
TEST_F(UserEntropy, DepartureDerivativeWithAStep) {
  answer.status = 0;
  answer.v1 = -0.75f;
  answer.v2 = -0.625f;
  const double t = 280.0, p = 2000.0, h = 0.01;
  auto dispatch = [&](double temp, int32_t deriv) {
    double zl = 0.0, zv = 1.0;
    int32_t handled = -1;
    addons::UkhsResults res;
    addons::UKHSDISP(901, 11, 3, 1, 4, kQuarters, kQuarters, kQuarters, temp, p, deriv, zl, zv, handled, res);
    EXPECT_EQ(handled, 1);
    return res;
  };
  const addons::UkhsResults r = dispatch(t, 1);
  EXPECT_EQ(addons::USERADDCOM.dtuser, 1.0f);
  const double ig = (dispatch(t + h, 0).value - dispatch(t - h, 0).value) / (2 * h);
  EXPECT_NEAR(r.dvdt, ig + R * 0.125, 1e-6 * std::fabs(ig));
  EXPECT_GT(ig, 0.0);
}

TEST_F(UserEntropy, TotalAnswerIsTheEntropyItself) {
  // S = R S/R; without a derivative request the step is 0 and the vapour's
  // dS/dT is R (VUSER2 - VUSER1); the liquid keeps dS/dT = 0.
  const double t = 280.0, p = 2000.0;
  answer.v1 = -3.5f;
  answer.v2 = -3.25f;
  for (int32_t status : {1, 2}) {
    answer.status = status;
    double ds = -1.0;
    EXPECT_NEAR(entropy(1, t, p, kQuarters, &ds), R * -3.5, 1e-12) << status;
    EXPECT_NEAR(ds, R * 0.25, 1e-12) << status;
    EXPECT_NEAR(entropy(2, t, p, kQuarters), R * -3.5, 1e-12) << status;
  }
}

// A status the dispatch does not take: both phases go on with their own
// routes, the vapour's departure route (no departure of its own: the
// ideal-gas mixture at its pressure), the liquid's ideal solution.
TEST_F(UserEntropy, UnansweredRequestGoesOnWithTheOrdinaryRoute) {
  answer.status = 7;
  answer.v1 = -3.5f;
  const double t = 280.0;
  const double vap = correlation_sum(1, t, kQuarters) - R * ylny(kQuarters);
  const double liq = correlation_sum(2, t, kQuarters) - R * ylny(kQuarters);
  EXPECT_NEAR(entropy(1, t, 101.325, kQuarters), vap, 1e-10 * std::fabs(vap));
  const double at500 = vap - R * std::log(500.0 / 101.325);
  EXPECT_NEAR(entropy(1, t, 500.0, kQuarters), at500, 1e-10 * std::fabs(at500));
  EXPECT_NEAR(entropy(2, t, 2000.0, kQuarters), liq, 1e-10 * std::fabs(liq));
  EXPECT_EQ(answer.calls, 3);
}

// The user method answers before the liquid's test for a liquid of free
// water only, which alone gives the entropy of liquid water (IAPWS-95 at
// 298.15 K and 1000 kPa: 0.3669673 kJ/(kg K), 18.015 kg/kmol; within 1 %).
TEST_F(UserEntropy, UserAnswersBeforeTheWaterOnlyLiquid) {
  selectset(2);
  ASSERT_EQ(propmethods::THSETHEAD.fwpos, 4);
  const std::vector<double> water{0.0, 0.0, 0.0, 1.0};
  answer.status = 1;
  answer.v1 = -8.0f;
  EXPECT_NEAR(entropy(2, 298.15, 1000.0, water), R * -8.0, 1e-12);
  answer.status = 7;
  EXPECT_NEAR(entropy(2, 298.15, 1000.0, water), 0.3669673 * 18.015, 0.01 * 0.3669673 * 18.015);
  EXPECT_EQ(answer.calls, 2);
}

TEST_F(UserEntropy, FatalStatusEndsTheRun) {
  for (int phase : {1, 2}) {
    usertest::expect_run_ends([phase] { entropy(phase, 280.0, 2000.0, kQuarters); }, "ENTROPY");
  }
  EXPECT_EQ(answer.calls, 2);
}

}  // namespace
