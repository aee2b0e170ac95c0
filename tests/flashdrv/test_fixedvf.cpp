// The parts of the fixed-fraction flash on the C2-NC7 reference binary:
// the method set's equation-of-state parameters (SPETHPARM, SPETHPC), the
// pure-component solve of FLASL2 and its limits, the Wilson estimate
// WILSONTP and the Newton flash FLASL1; the K-values of the set itself, or
// a scripted K-value routine where the thermodynamics cannot show a case.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflashctl.h"
#include "flashdrv/flashr.h"
#include "isoflash/flalgos.h"
#include "isoflash/flasl2.h"
#include "kvalfug/kwork.h"
#include "propmethods/methsets.h"
#include "cubicpoint.h"
#include "uflfixture.h"

namespace {

using namespace ufltest;
using isoflash::kParamMissing;

class FixedVf : public UflshTest {
 protected:
  void TearDown() override {
    isoflash::FLALGOS = isoflash::FlAlgos{};
    UflshTest::TearDown();
  }
  // The binary opened with its Soave-Redlich-Kwong set (2) loaded.
  void opensrk() {
    open(eostest::kC2Nc7);
    int32_t h = 0, th = 0, tt = 0, four = 0;
    propmethods::THSETSELECT(h, th, tt, four, 2);
  }
};

// One parameter of set `set`, component word `comp` (i x 10000 + j), kind.
double param(int32_t set, int32_t comp, int32_t kind, bool pc = false) {
  std::array<int32_t, 43> rec{};
  rec[7] = set;
  rec[8] = comp;
  rec[29] = kind;
  double v = 0.0;
  (pc ? isoflash::SPETHPC : isoflash::SPETHPARM)(rec, 43, v);
  return v;
}

TEST_F(FixedVf, EquationOfStateParametersOfTheMethodSet) {
  open(eostest::kC2Nc7);  // set 1 Peng-Robinson (102), 2 Soave-Redlich-Kwong (101), 3 the package's K-values
  const auto& s = eostest::kC2Nc7;
  const double r = 8.314471, obsrk = 0.086640349965, obpr = 0.0777960739039;
  struct Case {
    const char* what;
    int32_t set, comp, kind;
    bool pc;
    double want;  // kParamMissing: none
  };
  const Case cases[] = {
      {"Tc", 2, 10000, 1, false, s.tc[0]},
      {"co-volume, SRK", 2, 20000, 2, false, obsrk * r * s.tc[1] / s.pc[1]},
      {"co-volume, PR", 1, 10000, 2, false, obpr * r * s.tc[0] / s.pc[0]},
      // The stored alpha slopes give the acentric factors back: the smaller
      // root of the SRK quadratic, the inverse of the PR one.
      {"acentric factor from the SRK slope", 2, 10000, 3, false, s.w[0]},
      {"acentric factor from the PR slope", 1, 20000, 3, false, s.w[1]},
      {"first interaction coefficient", 2, 20001, 4, false, s.kij},
      {"second interaction coefficient", 2, 20001, 5, false, 0.0},
      {"kind 9 of SRK", 2, 10000, 9, false, kParamMissing},
      {"kind 6: the specification's value, not here", 2, 10000, 6, false, kParamMissing},
      {"a set of another K-value method", 3, 10000, 1, false, kParamMissing},
      // Components outside the method data are not read.
      {"component 3 of 2", 2, 30000, 1, false, kParamMissing},
      {"component 0", 2, 0, 1, false, kParamMissing},
      {"a pair (1, 1)", 2, 10001, 4, false, kParamMissing},
      {"a pair (1, 2)", 2, 10002, 5, false, kParamMissing},
      // The critical pressure of the method set: Omega_b R Tc / b.
      {"Pc, SRK", 2, 10000, 0, true, s.pc[0]},
      {"Pc, PR", 1, 20000, 0, true, s.pc[1]},
      {"Pc of the package's set", 3, 10000, 0, true, kParamMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double v = param(c.set, c.comp, c.kind, c.pc);
    if (c.want == kParamMissing) {
      EXPECT_EQ(v, kParamMissing);
    } else {
      EXPECT_NEAR(v, c.want, 1e-9 * std::fmax(std::fabs(c.want), 1e-3));
    }
  }
}

// The arguments of a fixed-vapour-fraction flash of the binary, over
// vectors of their own.
struct Binary {
  Vec z, x, y, k, w1, w2;
  isoflash::FixedVfArgs a;
  Binary(Vec feed, int32_t itpfix, double t, double p, double v)
      : z(std::move(feed)), x(2), y(2), k(2), w1(2), w2(2) {
    a.nc = a.nc2 = 2;
    a.itpfix = itpfix;
    a.z = z;
    a.x = x;
    a.y = y;
    a.k = k;
    a.t = t;
    a.p = p;
    a.fvapor = v;
  }
  void run() { isoflash::FLASL2(a, w1, w2); }
};

TEST_F(FixedVf, PureComponentTakesTheFastRoute) {
  opensrk();
  // Ethane at 101.325 kPa: its normal boiling point by the equation of
  // state, within a kelvin of the measured 184.55 K (CRC Handbook 95th ed.,
  // data/pure/components.tsv); the dew point lies a relative 1e-9 above
  // and the bubble point 1e-9 below the same temperature.
  Binary dew({1.0, 0.0}, 1, 200.0, 101.325, 1.0), bubble({1.0, 0.0}, 1, 200.0, 101.325, 0.0);
  dew.run();
  bubble.run();
  ASSERT_EQ(dew.a.iffail, 0);
  ASSERT_EQ(bubble.a.iffail, 0);
  EXPECT_NEAR(dew.a.t, 184.55, 1.0);
  EXPECT_NEAR(dew.a.t / bubble.a.t, 1.000000001 / 0.999999999, 1e-15);
  EXPECT_NEAR(dew.a.k[0], 1.0, 2e-7);
  // By pressure at that temperature: the dew point 1e-9 below and the
  // bubble point 1e-9 above the vapour pressure, which is 101.325 kPa again
  // (to the tolerance on K of the temperature solve).
  Binary pdew({1.0, 0.0}, 2, dew.a.t / 1.000000001, 50.0, 1.0), pbub({1.0, 0.0}, 2, dew.a.t / 1.000000001, 50.0, 0.0);
  pdew.run();
  pbub.run();
  ASSERT_EQ(pdew.a.iffail, 0);
  EXPECT_NEAR(pbub.a.p / pdew.a.p, 1.000000001 / 0.999999999, 1e-15);
  EXPECT_NEAR(pdew.a.p, 101.325, 1e-5 * 101.325);
}

TEST_F(FixedVf, PureComponentBeyondItsCriticalPointAsksForAnotherMethod) {
  opensrk();
  struct Case {
    const char* what;
    Vec z;
    int32_t itpfix;
    double t, p;
    int32_t iffail;
    bool evaluated;
  };
  const Case cases[] = {
      {"T solved above Pc", {1.0, 0.0}, 1, 250.0, 5000.0, 10, false},
      {"P solved above Tc", {1.0, 0.0}, 2, 310.0, 1000.0, 10, false},
      // 99.9999999999 % is a mixture (the purity limit is strictly above it).
      {"T solved above Pc, not quite pure", {0.999999999999, 1e-12}, 1, 250.0, 5000.0, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Binary f(c.z, c.itpfix, c.t, c.p, 1.0);
    f.run();
    EXPECT_EQ(f.a.kcalls > 0, c.evaluated);
    if (c.iffail >= 0) {
      EXPECT_EQ(f.a.iffail, c.iffail);
      EXPECT_EQ(f.a.t, c.t);  // the start comes back on a failure
      EXPECT_EQ(f.a.p, c.p);
    }
  }
}

// Ethane held within 1e-6 below its critical pressure (a bubble and a dew
// temperature): the answer is the critical temperature, and both phases
// carry the compressibility factor of that state, the one real root of
// Soave's cubic (1972) at Tc, where alpha is 1: A = Omega_a P/Pc, B =
// Omega_b P/Pc (cubicpoint.h), not the factors the caller came with.
TEST_F(FixedVf, PureComponentAtItsCriticalPointCarriesItsOwnCompressibility) {
  opensrk();
  const auto& s = eostest::kC2Nc7;
  const cubicpoint::Cubic eq = cubicpoint::binary(s, false);
  const double p = s.pc[0] * (1.0 - 5e-7), pr = p / s.pc[0], A = eq.omegaa() * pr, B = eq.omegab() * pr;
  const double u = eq.d1() + eq.d2(), w = eq.d1() * eq.d2();
  const Vec roots =
      cubicpoint::cubicroots((u - 1.0) * B - 1.0, A + (w - u) * B * B - u * B, -(A * B + w * B * B * (B + 1.0)));
  ASSERT_EQ(roots.size(), 1u);
  for (const double v : {0.0, 1.0}) {
    SCOPED_TRACE(v);
    Binary f({1.0, 0.0}, 1, 250.0, p, v);
    f.a.zv = 0.9;
    f.a.zl = 0.01;
    f.run();
    ASSERT_EQ(f.a.iffail, 0);
    EXPECT_NEAR(f.a.t, s.tc[0], 1e-9 * s.tc[0]);
    EXPECT_EQ(f.a.k[0], 1.0);
    EXPECT_NEAR(f.a.zv, roots[0], 1e-6);
    EXPECT_NEAR(f.a.zl, roots[0], 1e-6);
  }
}

// K-values of one root for the pure component (both phases on Z 0.3, K
// 1), its kind told by neither pseudo-root flag: FLASL2 cannot place the
// point against the saturation and fails.
void oneroot(int32_t, int32_t, std::span<const double>, std::span<const double>, std::span<double> k, double, double,
             double& zv, double& zl, int32_t&, int32_t, int32_t, int32_t&, int32_t, int32_t& status) {
  k[0] = 1.0;
  k[1] = 1e-31;
  zv = zl = 0.3;
  status = 0;
}

TEST_F(FixedVf, FailureLeavesTheCallersKValuesAndCompressibilities) {
  opensrk();
  struct Case {
    const char* what;
    bool scripted;
    double p;
    int32_t iffail;
  };
  // The point of one root of unknown kind, and the pressure above the
  // critical one (no evaluation).
  for (const Case& c : {Case{"one root of unknown kind", true, 1000.0, 1}, Case{"above Pc", false, 6000.0, 10}}) {
    SCOPED_TRACE(c.what);
    if (c.scripted) isoflash::FLALGOS.kcalc = oneroot;
    Binary f({1.0, 0.0}, 1, 250.0, c.p, 0.0);
    f.k[0] = 0.5;
    f.k[1] = 2.0;
    f.a.zv = 0.9;
    f.a.zl = 0.05;
    f.run();
    isoflash::FLALGOS = isoflash::FlAlgos{};
    EXPECT_EQ(f.a.iffail, c.iffail);
    EXPECT_EQ(f.a.t, 250.0);
    EXPECT_EQ(f.k[0], 0.5);
    EXPECT_EQ(f.k[1], 2.0);
    EXPECT_EQ(f.a.zv, 0.9);
    EXPECT_EQ(f.a.zl, 0.05);
  }
}

// The Wilson relation written out: sum z (K - 1)/(1 - V + V K) at T, P.
double wilsonresidual(const eostest::System& s, const Vec& z, double v, double t, double p) {
  double f = 0.0;
  for (std::size_t i = 0; i < 2; ++i) {
    const double k = s.pc[i] / p * std::exp(5.37269855031944 * (1.0 + s.w[i]) * (1.0 - s.tc[i] / t));
    f += z[i] * (k - 1.0) / (1.0 - v + v * k);
  }
  return f;
}

TEST_F(FixedVf, WilsonEstimate) {
  const auto& s = eostest::kC2Nc7;
  const Vec z{0.6, 0.4};
  const std::vector<double> tc(s.tc, s.tc + 2), pc(s.pc, s.pc + 2), w(s.w, s.w + 2);
  struct Case {
    int32_t code;
    double v, used;  // the vapour fraction asked and the one the estimate takes
  };
  for (const Case& c : {Case{1, 0.0, 0.05}, Case{1, 1.0, 0.95}, Case{1, 0.5, 0.5}, Case{2, 0.0, 0.05},
                        Case{2, 1.0, 0.95}}) {
    SCOPED_TRACE(std::to_string(c.code) + " V=" + std::to_string(c.v));
    double t = 300.0, p = 1000.0;
    flashdrv::WILSONTP(c.code, 2, tc, pc, w, z, c.v, t, p);
    // At the estimate the relation holds to the last step's size (1 K or
    // 10 kPa): its residual changes sign within one step.
    const double r = wilsonresidual(s, z, c.used, t, p);
    const double r2 = c.code == 1 ? wilsonresidual(s, z, c.used, t - std::copysign(1.0, r), p)
                                  : wilsonresidual(s, z, c.used, t, p + std::copysign(10.0, r));
    EXPECT_LE(r * r2, 0.0) << t << " " << p;
  }
  // A missing constant: no estimate, T and P only held in their ranges.
  const std::vector<double> tcmissing{s.tc[0], -1.5e35};
  double t = 5000.0, p = 1e11;
  flashdrv::WILSONTP(1, 2, tcmissing, pc, w, z, 0.5, t, p);
  EXPECT_EQ(t, 3000.0);
  EXPECT_EQ(p, 1e11);
  flashdrv::WILSONTP(2, 2, tcmissing, pc, w, z, 0.5, t, p);
  EXPECT_EQ(p, 1e10);
}

std::array<double, 2> g_a{}, g_b{};  // the coefficients of the scripted K-values
std::vector<double> g_kt;            // the temperatures of the scripted K-value calls

// The K-value entry of the scripted K-values ln K_i = a_i - b_i/T at
// 1000 kPa, with their exact dK/dT (and dK/dP = -K/P) written where the
// K-value entry leaves them; it records the temperature of each call.
void scriptedk(int32_t, int32_t, std::span<const double>, std::span<const double>, std::span<double> k, double t,
               double p, double&, double&, int32_t&, int32_t, int32_t, int32_t&, int32_t, int32_t& status) {
  g_kt.push_back(t);
  const propmethods::RealVec dt = kvalfug::kwork(kvalfug::kDkDtVec), dp = kvalfug::kwork(kvalfug::kDkDpVec);
  for (std::size_t i = 0; i < 2; ++i) {
    k[i] = std::exp(g_a[i] - g_b[i] / t) * 1000.0 / p;
    dt.set(i, k[i] * g_b[i] / (t * t));
    dp.set(i, -k[i] / p);
  }
  status = 0;
}

TEST_F(FixedVf, NewtonFlashCutsItsTemperatureStepAt100K) {
  open(eostest::kC2Nc7);
  // K = e^(a - b/T) at 1000 kPa; the dew point of (0.5, 0.5) lies near
  // 425 K. From 600 K the first Newton step would be -392 K: it is cut to
  // -100 K, and the flash still converges.
  g_a = {6.0, 8.0};
  g_b = {1800.0, 3600.0};
  isoflash::FLALGOS.kcalc = scriptedk;
  g_kt.clear();
  Binary b({0.5, 0.5}, 1, 600.0, 1000.0, 1.0);
  isoflash::FixedVfArgs& f = b.a;
  flashdrv::FLASL1(f);
  ASSERT_EQ(f.iffail, 0);
  ASSERT_GE(g_kt.size(), 3u);
  EXPECT_EQ(g_kt[1], 600.0);
  EXPECT_EQ(g_kt[2], 500.0);
  // The dew point: sum z / K = 1, solved here by bisection.
  const auto dewsum = [](double t) {
    return 0.5 / std::exp(6.0 - 1800.0 / t) + 0.5 / std::exp(8.0 - 3600.0 / t) - 1.0;
  };
  double lo = 200.0, hi = 2000.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (dewsum(mid) > 0.0 ? lo : hi) = mid;
  }
  EXPECT_NEAR(f.t, lo, 1e-3);  // converged: the next step would be below 1e-3 K
}

TEST_F(FixedVf, FastFlashRefusesIdenticalPhases) {
  open(eostest::kC2Nc7);
  // K-values of both components within 0.1 % of each other at every T:
  // the mixture is one phase twice, not a solution.
  g_a = {6.0, 6.0005};
  g_b = {1800.0, 1800.0};
  isoflash::FLALGOS.kcalc = scriptedk;
  Binary b({0.5, 0.5}, 1, 250.0, 1000.0, 1.0);
  isoflash::FixedVfArgs& f = b.a;
  b.run();
  EXPECT_EQ(f.iffail, 1);
  EXPECT_EQ(f.t, 250.0);
  f.iffail = 0;
  flashdrv::FLASL1(f);
  EXPECT_EQ(f.iffail, 1);
}

// THETA2's arguments for the split of the binary's feed z at vapour
// fraction v, solving T (itpfix 1) or P (2) from 300 K and 1000 kPa.
isoflash::Theta2Args theta2args(int32_t itpfix, const Vec& z, double v, Vec& k, const Vec& w, Vec& ca, Vec& cb) {
  return {.itpfix = itpfix, .nc = 2, .z = z, .vfrac = v, .t = 300.0, .p = 1000.0, .k = k, .w = w, .a = ca, .b = cb};
}

TEST(Theta2, SolvesTheSplitOnItsModel) {
  // K-values exactly of the model's form: ln K = a - b/T (temperature) and
  // K = c/P (pressure); the solution is that of the split equation itself,
  // by bisection in T, and P = sum z c at V = 0 (the bubble point of
  // Raoult K-values) in closed form.
  const Vec z{0.3, 0.7};
  const double a[2] = {5.0, 7.0}, b[2] = {1200.0, 2600.0};
  const auto kt = [&](int i, double t) { return std::exp(a[i] - b[i] / t); };
  const auto split = [&](double t, double v) {
    double f = 0.0;
    for (int i = 0; i < 2; ++i) f += z[static_cast<std::size_t>(i)] * (kt(i, t) - 1.0) / (1.0 - v + v * kt(i, t));
    return f;
  };
  for (double v : {0.0, 0.3, 1.0}) {
    SCOPED_TRACE(v);
    const double t0 = 300.0;
    Vec k{kt(0, t0), kt(1, t0)}, w{k[0] * b[0] / (t0 * t0), k[1] * b[1] / (t0 * t0)}, ca(2), cb(2);
    isoflash::Theta2Args c = theta2args(1, z, v, k, w, ca, cb);
    c.ttol = 0.9e-3;
    c.ptol = 1e-5;
    isoflash::THETA2(c);
    ASSERT_EQ(c.ierr, 0);
    double lo = 100.0, hi = 2000.0;
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      (split(mid, v) < 0.0 ? lo : hi) = mid;
    }
    EXPECT_NEAR(c.value, lo, 1e-6);
    EXPECT_NEAR(k[0], kt(0, c.value), 1e-12 * k[0]);  // the model's K-values at the answer
    // One step allowed: not solved.
    c.limit = 1;
    k = {kt(0, t0), kt(1, t0)};
    isoflash::THETA2(c);
    EXPECT_EQ(c.ierr, 1);
  }
  const double cp[2] = {4000.0, 300.0};
  Vec k{cp[0] / 1000.0, cp[1] / 1000.0}, w{-k[0] / 1000.0, -k[1] / 1000.0}, ca(2), cb(2);
  isoflash::Theta2Args c = theta2args(2, z, 0.0, k, w, ca, cb);
  c.ptol = 1e-9;
  isoflash::THETA2(c);
  ASSERT_EQ(c.ierr, 0);
  EXPECT_NEAR(c.value, 0.3 * cp[0] + 0.7 * cp[1], 1e-6);
}

TEST_F(FixedVf, BadInputEndsInAStatusNeverInAStop) {
  // FLASHR on the SRK set: negative amounts are cleaned to 0 and the feed
  // normalised (here to pure ethane, whose dew point by temperature at
  // 101.325 kPa is its boiling point); a solved temperature that is not a
  // number is no start, and the Wilson estimate replaces it; a fixed
  // pressure that is not a number, or a feed of zeros, fails with a status.
  opensrk();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    Vec z;
    double t, p;
    bool solved;
  };
  const Case cases[] = {
      {"negative amount", {0.9, -0.3}, 200.0, 101.325, true},
      {"T not a number", {0.6, 0.4}, nan, 101.325, true},
      {"P not a number", {0.6, 0.4}, 200.0, nan, false},
      {"feed of zeros", {0.0, 0.0}, 200.0, 101.325, false},
  };
  const auto& s = eostest::kC2Nc7;
  const std::vector<double> tc(s.tc, s.tc + 2), pc(s.pc, s.pc + 2), w(s.w, s.w + 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec z = c.z, x(2), y(2), k(2, 1.0);
    flashdrv::FlashRArgs r;
    r.ncl = r.ncv = 2;
    r.itpfix = 1;
    r.ifixlw = 2;
    r.specopt = 104;
    r.z = z;
    r.x = x;
    r.y = y;
    r.k = k;
    r.t = c.t;
    r.p = c.p;
    r.tstart = c.t;
    r.fvapor = 1.0;
    r.tc = tc;
    r.pc = pc;
    r.omega = w;
    flashdrv::FLASHR(r);
    EXPECT_EQ(r.iffail == 0, c.solved);
    EXPECT_TRUE(!c.solved || std::isfinite(r.t));
    if (c.z[1] < 0.0) {
      EXPECT_EQ(z, Vec({1.0, 0.0}));
      EXPECT_NEAR(r.t, 184.55, 1.0);
    }
  }
}

TEST_F(FixedVf, SolvedPointIsStoredAndAStoredOneRestartsTheMixture) {
  // With the save switch on, the result (T, P, the fractions, the
  // K-values) goes to the save area and the switch becomes 1. A retry
  // (switch 2) whose stored K-values are all near 1 evaluates them afresh;
  // one with usable stored K-values starts from them.
  opensrk();
  int32_t area = datamgr::ICMGTR(20, 0);
  flashdrv::cflashctl(flashdrv::kCflSaveArea) = area;
  flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 3;
  Binary f({0.6, 0.4}, 1, 350.0, 1000.0, 1.0);
  f.run();
  ASSERT_EQ(f.a.iffail, 0);
  EXPECT_EQ(flashdrv::cflashctl(flashdrv::kCflSaveSwitch), 1);
  const auto at = [area](int k) { return datamgr::dw(int64_t{area} + k); };
  EXPECT_EQ(at(1), f.a.t);
  EXPECT_EQ(at(4), f.a.p);
  EXPECT_EQ(at(7), 0.0);  // FLIQHC
  EXPECT_EQ(at(8), 0.0);  // FWATER
  EXPECT_EQ(at(9), 0.0);  // FTOTLQ
  EXPECT_EQ(at(10), 1.0);  // FVAPOR
  EXPECT_EQ(at(11), f.a.k[0]);
  EXPECT_EQ(at(12), f.a.k[1]);
  // The retry from the stored K-values needs one evaluation less than the
  // one whose stored K-values are all 1 and are evaluated afresh; both solve.
  flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 2;
  Binary g({0.6, 0.4}, 1, 350.0, 1000.0, 1.0);
  g.run();
  flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 2;
  datamgr::set_dw(int64_t{area} + 11, 1.0);
  datamgr::set_dw(int64_t{area} + 12, 1.0);
  Binary u({0.6, 0.4}, 1, 350.0, 1000.0, 1.0);
  u.run();
  EXPECT_EQ(g.a.iffail, 0);
  EXPECT_EQ(u.a.iffail, 0);
  EXPECT_NEAR(g.a.t, f.a.t, 1e-6);
  EXPECT_NEAR(u.a.t, f.a.t, 1e-6);
  EXPECT_LT(g.a.kcalls, u.a.kcalls);
  flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 0;
  flashdrv::cflashctl(flashdrv::kCflSaveArea) = 0;
  datamgr::CMFRER(area);
}

// The database of the binary with a further Peng-Robinson set of code 124
// (set 4), whose data the builder writes with 4n zeros and n zero volume
// shifts after the pair data: 27 values for two components.
class FixedVf124 : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("fvf124");
    eostest::json d = dbdescription(eostest::kC2Nc7);
    eostest::json m = eostest::methodset(eostest::kC2Nc7, eostest::kPr, 124, "PR-124");
    m["options"] = {{"1", 2}};
    d["method_sets"].push_back(m);
    dbs[eostest::kC2Nc7.name] = builtdb::write(d.dump(), (dir / "m124").string());
  }
};

TEST_F(FixedVf124, ParametersOfMethod124) {
  open(eostest::kC2Nc7);
  // n = 2, Q = 3: kind 2 at D(7n + Q + i + 2), 3 at D(8n + Q + i + 2), 9,
  // 10 and 11 at D(kind n + Q + i + 2), 12 at D(12n + Q + 3); past D(27)
  // the record holds nothing.
  struct Case {
    int32_t comp, kind;
    double want;
  };
  const Case cases[] = {
      {10000, 1, eostest::kC2Nc7.tc[0]},
      {20000, 2, 0.0},            // D(21)
      {20000, 3, 0.0},            // D(23)
      {10000, 9, 0.0},            // D(24)
      {20000, 10, 0.0},           // D(27), a volume shift
      {20001, 4, eostest::kC2Nc7.kij},
      {10000, 11, kParamMissing}, // D(28): past the record
      {10000, 12, kParamMissing}, // D(30): past the record
      {20000, 11, kParamMissing}, // D(29)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.comp) + " kind " + std::to_string(c.kind));
    EXPECT_EQ(param(4, c.comp, c.kind), c.want);
  }
  EXPECT_EQ(param(4, 10000, 0, true), kParamMissing);  // no critical pressure from method 124
}

TEST_F(FixedVf, NewtonFlashOscillatingBetweenTwoValuesFails) {
  // Scripted K-values whose derivative sends the Newton step from 300 K to
  // 320 K and back: the dew-point function is +0.2 at 300 K and -0.2 at
  // 320 K, and dK/dT is chosen so that 1/T_new = 1/T - F/(dF/d(1/T)) is
  // the other value. From the tenth step the two-value oscillation ends the
  // call with IFFAIL 1, long before the 100 steps.
  isoflash::FLALGOS.kcalc = [](int32_t, int32_t, std::span<const double>, std::span<const double>, std::span<double> k,
                               double t, double, double&, double&, int32_t&, int32_t, int32_t, int32_t&, int32_t,
                               int32_t& status) {
    g_kt.push_back(t);
    const bool low = t < 310.0;
    const double ta = low ? 300.0 : 320.0, tb = low ? 320.0 : 300.0;
    const double kk = low ? 1.25 : 1.0 / 1.2;  // F = 1 - 1/K = +0.2 or -0.2
    const double f = 1.0 - 1.0 / kk;
    const double g = f / (1.0 / ta - 1.0 / tb);  // dF/d(1/T) that gives the step
    const double w = -g / (ta * ta) * kk * kk;   // dK/dT of both components: D = w / K^2 = -G/T^2
    const propmethods::RealVec dt = kvalfug::kwork(kvalfug::kDkDtVec);
    for (std::size_t i = 0; i < 2; ++i) {
      k[i] = kk;
      dt.set(i, w);
    }
    status = 0;
  };
  open(eostest::kC2Nc7);
  g_kt.clear();
  Binary b({0.5, 0.5}, 1, 300.0, 1000.0, 1.0);
  isoflash::FixedVfArgs& f = b.a;
  flashdrv::FLASL1(f);
  EXPECT_EQ(f.iffail, 1);
  ASSERT_GE(g_kt.size(), 4u);
  EXPECT_NEAR(g_kt[2], 320.0, 1e-9);
  EXPECT_NEAR(g_kt[3], 300.0, 1e-9);
  EXPECT_LE(g_kt.size(), 13u);  // the start, then ten or eleven steps
}

std::vector<double> g_kp;  // the pressures of the scripted K-value calls

TEST_F(FixedVf, PressureSolvedToItsLowerLimitIsAFailure) {
  // K-values of 0.5 that do not follow P although their derivative says
  // dK/dP = -K/P: the bubble-point pressure falls by the largest factor
  // (0.623) each step to the lower limit 1e-4 kPa and rests there; a
  // result at a range limit is no solution: IFFAIL 1, the pressure back at
  // its start, and no other start is tried.
  isoflash::FLALGOS.kcalc = [](int32_t, int32_t, std::span<const double>, std::span<const double>, std::span<double> k,
                               double, double p, double&, double&, int32_t&, int32_t, int32_t, int32_t&, int32_t,
                               int32_t& status) {
    g_kp.push_back(p);
    const propmethods::RealVec dp = kvalfug::kwork(kvalfug::kDkDpVec);
    for (std::size_t i = 0; i < 2; ++i) {
      k[i] = 0.5;
      dp.set(i, -k[i] / p);
    }
    status = 0;
  };
  open(eostest::kC2Nc7);
  g_kp.clear();
  Binary f({0.5, 0.5}, 2, 300.0, 1000.0, 0.0);
  f.run();
  EXPECT_EQ(f.a.iffail, 1);
  EXPECT_EQ(f.a.p, 1000.0);
  ASSERT_GE(g_kp.size(), 3u);
  EXPECT_NEAR(g_kp[2], 623.0, 1e-9);
  EXPECT_EQ(g_kp.back(), 1e-4);
  EXPECT_EQ(*std::max_element(g_kp.begin(), g_kp.end()), 1000.0);
}

// K-values that never change, with derivatives that say one rises and the
// other falls by the factor e^(2 ln(v/v0)) (v = T or P): on that model of the
// fast flash the split equation has no root (sum z K or sum z / K stays
// above 141), so its inner solve fails at every step. The K-value calls
// are recorded.
struct NoRoot {
  struct Call {
    double t, p;
    int32_t deriv;  // derivatives asked for
  };
  std::array<double, 2> k{};
  std::vector<Call> calls;
};
NoRoot g_noroot;

void noroot(int32_t, int32_t, std::span<const double>, std::span<const double>, std::span<double> k, double t,
            double p, double&, double&, int32_t&, int32_t deriv, int32_t, int32_t&, int32_t, int32_t& status) {
  const propmethods::RealVec dt = kvalfug::kwork(kvalfug::kDkDtVec), dp = kvalfug::kwork(kvalfug::kDkDpVec);
  for (std::size_t i = 0; i < 2; ++i) {
    const double sign = i == 0 ? 1.0 : -1.0;
    k[i] = g_noroot.k[i];
    dt.set(i, sign * k[i] * 2000.0 / (t * t));
    dp.set(i, sign * k[i] * 2.0 / p);
  }
  g_noroot.calls.push_back({t, p, deriv});
  status = 0;
}

TEST_F(FixedVf, FastFlashWhoseInnerSolveFailsMovesItsStart) {
  open(eostest::kC2Nc7);
  isoflash::FLALGOS.kcalc = noroot;
  // By temperature from 300 K: the first failure with the phase sums out
  // of range (sum y = 150 for the bubble point with K = 200 and 100, sum x
  // = 150 for the dew point with K = 1/200 and 1/100) restarts at the start
  // temperature 50 K away, upward for a bubble point and downward for a
  // dew point (the opposite of the step after an in-range failure); the
  // second such failure ends the call, T back at its start.
  struct TCase {
    double v;
    std::array<double, 2> k;
    double second;  // T of the second iteration
  };
  for (const TCase& c : {TCase{0.0, {200.0, 100.0}, 350.0}, TCase{1.0, {1.0 / 200.0, 1.0 / 100.0}, 250.0}}) {
    SCOPED_TRACE(c.v);
    g_noroot = {c.k, {}};
    Binary f({0.5, 0.5}, 1, 300.0, 1000.0, c.v);
    f.run();
    EXPECT_EQ(f.a.iffail, 1);
    EXPECT_EQ(f.a.t, 300.0);
    ASSERT_EQ(g_noroot.calls.size(), 3u);  // the entry call, then one per iteration
    EXPECT_EQ(g_noroot.calls[1].t, 300.0);
    EXPECT_EQ(g_noroot.calls[2].t, c.second);
  }
  // By pressure from 1000 kPa: each failure moves P by 250 kPa (down for
  // the dew point, up for the bubble point); a try that ends at or below
  // its start restarts at 100 times the start, one that ends above it at a
  // hundredth, within [1e-4, 1e10] kPa, five tries in all; then IFFAIL 1
  // with P back at 1000 kPa.
  struct PCase {
    double v;
    std::array<double, 2> k;
    std::array<double, 5> starts;
  };
  for (const PCase& c : {PCase{1.0, {1.0 / 200.0, 1.0 / 100.0}, {1000.0, 1e5, 1e7, 1e9, 1e10}},
                         PCase{0.0, {200.0, 100.0}, {1000.0, 10.0, 0.1, 1e-3, 1e-4}}}) {
    SCOPED_TRACE(c.v);
    g_noroot = {c.k, {}};
    Binary f({0.5, 0.5}, 2, 300.0, 1000.0, c.v);
    f.run();
    EXPECT_EQ(f.a.iffail, 1);
    EXPECT_EQ(f.a.p, 1000.0);
    std::vector<double> starts, second;
    for (std::size_t i = 0; i < g_noroot.calls.size(); ++i) {
      if (g_noroot.calls[i].deriv != 0) continue;
      starts.push_back(g_noroot.calls[i].p);
      if (i + 2 < g_noroot.calls.size()) second.push_back(g_noroot.calls[i + 2].p);
    }
    ASSERT_EQ(starts.size(), 5u);
    for (std::size_t t = 0; t < 5; ++t) EXPECT_NEAR(starts[t], c.starts[t], 1e-9 * c.starts[t]) << t;
    EXPECT_EQ(second[0], c.v > 0.5 ? 750.0 : 1250.0);
  }
}

}  // namespace
