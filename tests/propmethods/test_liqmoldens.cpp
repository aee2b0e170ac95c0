// The liquid density of a composition on method sets of built databases:
// the correlation codes against their kernels with the stored data, the
// Rackett component volumes (302) and the 60 F reference density (301)
// against their published equations evaluated here, the cubic codes against
// P/(Z R T) with Z of the independent cubic reference, the codes without a
// route, and the compressibility factor of a user-added method.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "eosroutefix.h"
#include "propmethods/liqdenscorr.h"
#include "propmethods/liqdensity.h"
#include "propmethods/methsets.h"
#include "userroutine.h"

namespace {

using eostest::json;
using propmethods::LIQMOLDENS;

constexpr double R = 8.314471;

void selectset(int32_t set) {
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, set);
  propmethods::METHODDATA.iseudp = 1;  // the roots of the cubic, as the reference has them
}

// Propane, n-pentane and n-octane from the project's component file
// (constants as data/components.tsv gives them, in kPa and m3/kmol).
// Molecular weights and relative densities 60 F/60 F (GPA Standard 2145-09)
// as the file gives them.
struct Lib {
  const char* key;
  double tc, pc, vc, zc, omega, mw, sg;
};
const Lib kLib[] = {{"C3", 369.83, 4248.0, 0.200, 0.276, 0.152, 44.097, 0.50738},
                    {"NC5", 469.70, 3370.0, 0.313, 0.270, 0.252, 72.150, 0.63113},
                    {"NC8", 568.70, 2490.0, 0.492, 0.259, 0.399, 114.231, 0.70698}};
// V* and omega_SRK: Hankinson and Thomson, AIChE J. 25 (1979) 653.
const double kVstar[] = {0.2001, 0.3113, 0.4904};
const double kOmegaSrk[] = {0.1532, 0.2522, 0.3998};

json correlation_sets() {
  json comps = json::array();
  json keys = json::array();
  for (const Lib& l : kLib) {
    comps.push_back({{"id", l.key}, {"library", l.key}});
    keys.push_back(l.key);
  }
  auto set = [&](const char* name, int code) {
    json s{{"name", name}, {"codes", {{"8", code}}}};
    if (code == 302 || code == 303 || code == 305) {
      s["method_data"] = json::array({{{"records", {8}}, {"liquid_density", {{"method", code}, {"library", keys}}}}});
    }
    return s;
  };
  return json{{"name", "LD"},
              {"components", comps},
              {"method_sets", json::array({set("COSTALD", 303), set("RACKETT", 305), set("NONE", 950),
                                           set("RACKETTVOL", 302), set("REF60", 301), set("USER", 901)})}};
}

class LiquidMolarDensity : public eostest::EosRouteTest {};

TEST_F(LiquidMolarDensity, CorrelationCodesUseTheStoredData) {
  open(correlation_sets(), "corr");
  // Amounts that sum to 2: the density is that of the normalised composition.
  const std::vector<double> x = {0.4, 1.0, 0.6}, y = {0.2, 0.5, 0.3};
  std::vector<double> w, vs, pc, tc, ws, zra, vc;
  for (int i = 0; i < 3; ++i) {
    w.push_back(kLib[i].omega);
    vs.push_back(kVstar[i]);
    pc.push_back(kLib[i].pc);
    tc.push_back(kLib[i].tc);
    ws.push_back(kOmegaSrk[i]);
    zra.push_back(kLib[i].zc);
    vc.push_back(kLib[i].vc);
  }
  for (double t : {260.0, 330.0}) {
    for (double p : {300.0, 8000.0}) {
      double rho = 0.0, z = 0.0, v = 0.0;
      int32_t st = -1, kst = 0;
      selectset(1);
      LIQMOLDENS(3, t, p, x, rho, st);
      EXPECT_EQ(st, 0);
      propmethods::LDCOSTALD(t, p, 3, y, w, vs, pc, tc, z, ws, kst);
      EXPECT_NEAR(rho, p / (R * t * z), 1e-12 * rho) << t << " " << p;
      selectset(2);
      LIQMOLDENS(3, t, p, x, rho, st);
      EXPECT_EQ(st, 0);
      propmethods::LDRACKETT(3, pc, tc, t, zra, vc, y, v, p);
      EXPECT_NEAR(rho, 1.0 / v, 1e-12 * rho) << t;
    }
  }
  // A code without a liquid-density route.
  selectset(3);
  double rho = 0.0;
  int32_t st = -1;
  LIQMOLDENS(3, 300.0, 500.0, x, rho, st);
  EXPECT_EQ(st, 2);
  EXPECT_EQ(rho, propmethods::kDensMissing);
}

// The ideal mixture of the component correlations (code 1; form 16,
// rho = A / B^(1 + (1 - T/C)^D) kmol/m3 with C the critical temperature,
// coefficients as data/correlations.tsv gives them): below every critical
// temperature the mixture of the equations; a liquid holding a component
// above its own fails the route rather than be a liquid of next to no density.
TEST_F(LiquidMolarDensity, ComponentCorrelationsServeOnlyBelowTheCriticalTemperatures) {
  open(json{{"name", "LDC"},
            {"components", json::array({{{"id", "C1"}, {"library", "C1"}}, {{"id", "C3"}, {"library", "C3"}}})},
            {"method_sets", json::array({{{"name", "IDEAL"}, {"codes", {{"8", 1}}}}})},
            {"correlations", json::array({{{"set", 1}, {"types", {1231}}, {"library", true}}})}},
       "ideal");
  selectset(1);
  const double coef[2][4] = {{2.9214, 0.28976, 190.56, 0.28881}, {1.3757, 0.27453, 369.83, 0.29359}};
  const auto form16 = [](const double* c, double t) { return c[0] / std::pow(c[1], 1.0 + std::pow(1.0 - t / c[2], c[3])); };
  struct Case {
    double t, xc1;
    int32_t status;
  };
  for (const Case& c : {Case{150.0, 0.2, 0}, Case{250.0, 0.0, 0}, Case{250.0, 0.05, 1}, Case{300.0, 0.2, 1}}) {
    SCOPED_TRACE(testing::Message() << c.t << " K, methane " << c.xc1);
    double rho = 0.0;
    int32_t st = -1;
    LIQMOLDENS(2, c.t, 1000.0, std::vector<double>{c.xc1, 1.0 - c.xc1}, rho, st);
    EXPECT_EQ(st, c.status);
    if (c.status != 0) {
      EXPECT_EQ(rho, propmethods::kDensMissing);
      continue;
    }
    const double v = (c.xc1 > 0.0 ? c.xc1 / form16(coef[0], c.t) : 0.0) + (1.0 - c.xc1) / form16(coef[1], c.t);
    EXPECT_NEAR(rho, 1.0 / v, 1e-9 * rho);
  }
}

TEST_F(LiquidMolarDensity, CubicCodesGiveTheReferenceCompressibility) {
  // Sets of the cubic reference binary with the liquid density by the code.
  const eostest::System& s = eostest::kC2Nc7;
  json desc = eostest::description(s);
  // Sets 1 to 3: PR with codes 102 and 124, SRK with code 101.
  const std::pair<const eostest::Eos*, int> cubics[] = {{&eostest::kPr, 102}, {&eostest::kPr, 124}, {&eostest::kSrk, 101}};
  json sets = json::array();
  for (const auto& [e, code] : cubics) {
    json m = eostest::methodset(s, *e, code, std::string(e->name) + "-LD-" + std::to_string(code));
    m["codes"]["8"] = code;
    m["method_data"][0]["records"] = {1, 6, 7, 8, 9, 10, 11};
    sets.push_back(m);
  }
  desc["method_sets"] = sets;
  open(desc, "cubic");
  int checked = 0;
  for (const eostest::Row& r : eostest::reference_rows()) {
    if (r.system != s.name || r.root != 'L') continue;
    for (int k = 0; k < 3; ++k) {
      if (cubics[k].first->name != r.eos) continue;
      selectset(k + 1);
      double rho = 0.0;
      int32_t st = -1;
      LIQMOLDENS(2, r.t, r.p, r.x, rho, st);
      ASSERT_EQ(st, 0);
      EXPECT_NEAR(rho, r.p / (R * r.t * r.z), 1e-9 * rho) << r.eos << " " << r.t << " " << r.p;
      ++checked;
    }
  }
  EXPECT_GT(checked, 10);
}

// Saturated-liquid volume of the Rackett equation (Rackett, J. Chem. Eng.
// Data 15 (1970) 514) with ZRA = Zc, V = R Tc/Pc Zc^(1 + (1 - Tr)^(2/7)), and
// above Tr = 0.75 the exponent 1.6 + 0.00693026/(Tr - 0.655) that joins it.
double rackett_v(const Lib& l, double t) {
  const double tr = t / l.tc;
  const double e = tr <= 0.75 ? 1.0 + std::pow(1.0 - tr, 2.0 / 7.0) : 1.6 + 0.00693026 / (tr - 0.655);
  return R * l.tc / l.pc * std::pow(l.zc, e);
}

TEST_F(LiquidMolarDensity, RackettComponentVolumesMixIdeally) {
  open(correlation_sets(), "rack");
  selectset(4);
  for (double t : {250.0, 300.0, 330.0}) {
    // One component: the density is 1/v of that component.
    double rho = 0.0;
    int32_t st = -1;
    LIQMOLDENS(3, t, 500.0, std::vector<double>{0.0, 2.0, 0.0}, rho, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(rho, 1.0 / rackett_v(kLib[1], t), 1e-12 * rho) << t;
    // A mixture (amounts summing to 2): the mole-fraction average volume.
    LIQMOLDENS(3, t, 500.0, std::vector<double>{0.4, 1.0, 0.6}, rho, st);
    ASSERT_EQ(st, 0);
    const double v = 0.2 * rackett_v(kLib[0], t) + 0.5 * rackett_v(kLib[1], t) + 0.3 * rackett_v(kLib[2], t);
    EXPECT_NEAR(rho, 1.0 / v, 1e-12 * rho) << t;
  }
  // n-pentane against the DIPPR eq. 105 fit of measured saturated densities
  // (Perry's Chemical Engineers' Handbook 8th ed. (2008), Section 2: C1 =
  // 0.84947, C2 = 0.26726, C3 = 469.7, C4 = 0.27789), within the 5 % that
  // the Rackett equation with ZRA = Zc reaches for the n-alkanes.
  for (double t : {240.0, 290.0, 340.0}) {
    const double measured = 0.84947 / std::pow(0.26726, 1.0 + std::pow(1.0 - t / 469.7, 0.27789));
    double rho = 0.0;
    int32_t st = -1;
    LIQMOLDENS(3, t, 500.0, std::vector<double>{0.0, 1.0, 0.0}, rho, st);
    EXPECT_NEAR(rho, measured, 0.05 * measured) << t;
  }
}

// The reference-density method: F(Tr, Pr) = sum A[j][i] Tr^i Pr^j of the
// generalized table, and rho = F(Tr, Pr) / (F(Tr60, Pr60) V60) with the
// mole-average critical constants and the standard liquid volume V60 =
// sum y MW/SG / 999.014 of the mixture.
double ref60_f(double tr, double pr) {
  static const double a[4][4] = {{1.49592, -1.41987, 1.77625, -1.30284},
                                 {-0.0344404, 0.233379, -0.480569, 0.341342},
                                 {0.0042176, -0.0281059, 0.0567429, -0.0368455},
                                 {-0.00018657, 0.00122713, -0.00238691, 0.00142466}};
  double f = 0.0;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) f += a[j][i] * std::pow(tr, i) * std::pow(pr, j);
  return f;
}

TEST_F(LiquidMolarDensity, ReferenceDensityAtSixtyFahrenheit) {
  open(correlation_sets(), "ref60");
  selectset(5);
  const std::vector<double> x = {0.4, 1.0, 0.6}, y = {0.2, 0.5, 0.3};
  double tcm = 0.0, pcm = 0.0, v60 = 0.0;
  for (int i = 0; i < 3; ++i) {
    tcm += y[i] * kLib[i].tc;
    pcm += y[i] * kLib[i].pc;
    v60 += y[i] * kLib[i].mw / kLib[i].sg / 999.014;
  }
  const double f60 = ref60_f(288.7056 / tcm, 101.325 / pcm);
  const struct {
    double t, p;
  } states[] = {{288.7056, 101.325}, {250.0, 300.0}, {340.0, 5000.0}, {500.0, 8000.0}};
  for (const auto& st : states) {
    double rho = 0.0;
    int32_t status = -1;
    LIQMOLDENS(3, st.t, st.p, x, rho, status);
    ASSERT_EQ(status, 0);
    // Above the critical temperature of the mixture the reduced temperature stays 1.
    const double want = ref60_f(std::min(1.0, st.t / tcm), st.p / pcm) / (f60 * v60);
    EXPECT_NEAR(rho, want, 1e-12 * want) << st.t << " " << st.p;
  }
  double rho = 0.0;
  int32_t status = -1;
  LIQMOLDENS(3, 288.7056, 101.325, x, rho, status);
  EXPECT_NEAR(rho, 1.0 / v60, 1e-12 / v60);
  // n-pentane alone at 60 F is its tabulated relative density.
  LIQMOLDENS(3, 288.7056, 101.325, std::vector<double>{0.0, 1.0, 0.0}, rho, status);
  EXPECT_NEAR(rho * 72.150, 0.63113 * 999.014, 1e-9);
  // Far above the pressures of the fit the polynomial falls below 0 (at 0.75 Tcm, from about 45 Pcm): no
  // density, the route fails.
  const double tfar = 0.75 * tcm, pfar = 60.0 * pcm;
  ASSERT_LT(ref60_f(0.75, 60.0), 0.0);
  LIQMOLDENS(3, tfar, pfar, x, rho, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(rho, propmethods::kDensMissing);
  // No standard liquid volume: the route fails.
  double unused = 0.0;
  propmethods::LDREF60(300.0, 500.0, std::vector<double>{0.0, 0.0, 0.0}, 3, rho, unused, 0, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(rho, propmethods::kDensMissing);
}

// A user-added method (code 901, set 6).
class UserLiquidDensity : public LiquidMolarDensity {
 protected:
  usertest::Installed installed;
  void SetUp() override {
    LiquidMolarDensity::SetUp();
    open(correlation_sets(), "user");
    selectset(6);
  }
  static int32_t liqmoldens(double& rho) {
    int32_t st = -1;
    LIQMOLDENS(3, 300.0, 2000.0, std::vector<double>{0.5, 0.5, 1.0}, rho, st);
    return st;
  }
};

using usertest::answer;

TEST_F(UserLiquidDensity, DensityFromTheLiquidCompressibilityFactor) {
  // Whatever the status, the liquid takes VUSER4: RHO = P/(R T Z).
  answer.v3 = 0.75f;
  answer.v4 = 0.0625f;
  const double want = 2000.0 / (R * 300.0 * 0.0625);
  for (int32_t status : {0, 1, 7}) {
    answer.status = status;
    double rho = 0.0;
    EXPECT_EQ(liqmoldens(rho), 0);
    EXPECT_NEAR(rho, want, 1e-12 * want) << status;
  }
  usertest::expect_asked(3, 4, 2, {0.25f, 0.25f, 0.5f});
}

// A routine that leaves VUSER4 at 0 (or answers a negative factor) fails
// the route instead of giving an infinite or negative density.
TEST_F(UserLiquidDensity, NoCompressibilityFactorFailsTheRoute) {
  answer.v3 = 0.75f;
  for (float z : {0.0f, -0.5f}) {
    answer.v4 = z;
    double rho = 0.0;
    EXPECT_EQ(liqmoldens(rho), 1) << z;
    EXPECT_EQ(rho, propmethods::kDensMissing) << z;
  }
}

TEST_F(UserLiquidDensity, FatalStatusEndsTheRun) {
  usertest::expect_run_ends(
      [] {
        double rho = 0.0;
        liqmoldens(rho);
      },
      "DENSITY");
  EXPECT_EQ(answer.calls, 1);
}

}  // namespace
