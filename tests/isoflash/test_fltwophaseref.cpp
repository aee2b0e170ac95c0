// The specific two-phase flashes through the T-P flash with the flash
// algorithm option 2 on the cubic method sets of the two reference
// binaries, against the independent flashes of
// tests/kvalfug/data/cubic_tp_flash.csv (see the README there): FLASHN on
// every state, the Newton flash FLASHC on every state (with FLASHN made to
// fail, as the dispatcher then tries it), the identities of a correct split,
// pure ethane and n-heptane on both sides of their published vapour-pressure
// curves and beyond their critical points, and the comparison mode.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "isoflash/flalgos.h"
#include "isoflash/flwork.h"
#include "isoflash/fltwophase.h"
#include "isoflash/rrsolve.h"
#include "isoflash/tpflash.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/fvcalc.h"
#include "propmethods/methoddata.h"
#include "refflash.h"
#include "simdb/flashtol.h"
#include "simdb/runswitches.h"

namespace {

using isoflash::FLALGOS;
using isoflash::TpFlashArgs;
using reftest::compare;
using reftest::Ref;
using reftest::Vec;

// Which algorithms ran and what each answered.
struct Seen {
  int32_t flashn = -1, flashc = -1, flashp = -1;
  bool flasht = false;
};
Seen g_seen;
bool g_failn = false;  // the two-phase flash answers a failure at once

void flashn(TpFlashArgs& a, int32_t t) {
  if (g_failn) {
    a.iffail = 1;
  } else {
    isoflash::FLASHN(a, t);
  }
  g_seen.flashn = a.iffail;
}
void flashc(TpFlashArgs& a, int32_t t) {
  isoflash::FLASHC(a, t);
  g_seen.flashc = a.iffail;
}
void flashp(TpFlashArgs& a, std::span<double> scratch) {
  isoflash::FLASHP(a, scratch);
  g_seen.flashp = a.iffail;
}
void flasht(TpFlashArgs& a) {
  g_seen.flasht = true;
  isoflash::FLASHT(a);
}

class SpecificFlash : public eostest::EosRouteTest {
 protected:
  simdb::FlashTol kept{};
  void SetUp() override {
    eostest::EosRouteTest::SetUp();
    kept = simdb::FLASHTOL;
    FLALGOS = isoflash::FlAlgos{};
    FLALGOS.flashn = flashn;
    FLALGOS.flashc = flashc;
    FLALGOS.flasht = flasht;
    FLALGOS.flashp = flashp;
    g_failn = false;
  }
  void TearDown() override {
    simdb::FLASHTOL = kept;
    simdb::runswitch(41) = 0;
    FLALGOS = isoflash::FlAlgos{};
    eostest::EosRouteTest::TearDown();
  }
  // Selects the set of an equation; the flash algorithm option (which an
  // open resets) asks for the specific algorithms.
  void choose(const eostest::Eos& e) const {
    reftest::choose(e);
    simdb::runswitch(41) = option;
  }
  int32_t option = 2;
  static void flash(fltest::Flash& f, const eostest::System& s) {
    g_seen = Seen{};
    reftest::flash(f, s, 1e-5);
  }
  // Every reference row of both binaries under both equations.
  template <class Check>
  void everystate(Check check) {
    const std::vector<Ref> rows = cubicref::flashes();
    for (const eostest::System* s : {&eostest::kC2Nc7, &eostest::kCo2C3}) {
      open(reftest::description(*s), s->name);
      for (const eostest::Eos* e : {&eostest::kPr, &eostest::kSrk}) {
        choose(*e);
        for (const Ref& r : rows) {
          if (r.system != s->name || r.eos != e->name) continue;
          SCOPED_TRACE(r.system + " " + r.eos + " T=" + std::to_string(r.t) + " P=" + std::to_string(r.p) +
                       " z1=" + std::to_string(r.z[0]));
          fltest::Flash f(r.z, r.t, r.p);
          flash(f, *s);
          check(r, f);
        }
      }
      PACLOS();
      opened = false;
    }
  }
};

// FLASHN ends on a largest relative K change of 1e-6 (tol_k/100 within 20
// evaluations, tol_k = FLASHTOL entry 5 / 10, as on every state here); the
// K-values left then move the fractions and compositions by a few times that.
TEST_F(SpecificFlash, SuccessiveSubstitutionAgreesOnEveryState) {
  int states = 0;
  everystate([&](const Ref& r, const fltest::Flash& f) {
    EXPECT_EQ(g_seen.flashn, 0);
    EXPECT_FALSE(g_seen.flasht);
    EXPECT_EQ(f.a.iffail, 0);
    compare(r, f, 1e-5);
    ++states;
  });
  EXPECT_EQ(states, 144);
}

// FLASHC ends on a K change of 1e-10: compared to 1e-8; the identities of a
// correct split on its two-phase results: the component balances, equal
// fugacities (the fugacity routines on the returned compositions, real
// roots) and a Gibbs energy below that of the feed as either phase.
TEST_F(SpecificFlash, NewtonFlashAgreesOnEveryState) {
  g_failn = true;
  int states = 0, splits = 0;
  everystate([&](const Ref& r, const fltest::Flash& f) {
    EXPECT_EQ(g_seen.flashc, 0);
    EXPECT_FALSE(g_seen.flasht);
    compare(r, f, 1e-8);
    ++states;
    if (r.state != "2PH") return;
    reftest::splitidentities(r, f, 1e-12, 1e-9);
    ++splits;
  });
  EXPECT_EQ(states, 144);
  EXPECT_EQ(splits, 39);
}

// The general flash with the thousands digit of the flash algorithm option
// set takes the ideal-restart flash, which ends on a largest relative K
// change of 1e-4 (over the components of at least 1e-4 of the feed), which
// leaves the fractions and compositions within about twice that.
TEST_F(SpecificFlash, IdealRestartFlashAgreesOnEveryState) {
  option = 1000;
  int states = 0;
  everystate([&](const Ref& r, const fltest::Flash& f) {
    EXPECT_EQ(g_seen.flashp, 0);
    EXPECT_EQ(f.a.iffail, 0);
    compare(r, f, 2e-4);
    ++states;
  });
  EXPECT_EQ(states, 144);
}

// Published vapour pressure, DIPPR eq. 101 with the constants of Perry's
// Chemical Engineers' Handbook 8th ed., Table 2-8: ln P[Pa] = C1 + C2/T +
// C3 ln T + C4 T^C5.
struct Dippr101 {
  double c1, c2, c3, c4, c5;
  double kpa(double t) const { return 1e-3 * std::exp(c1 + c2 / t + c3 * std::log(t) + c4 * std::pow(t, c5)); }
};
const Dippr101 kEthane{51.857, -2598.7, -5.1283, 1.4913e-05, 2};
const Dippr101 kHeptane{87.829, -6996.4, -9.8802, 7.2099e-06, 2};

// A feed of one component: all vapour beyond its critical temperature, all
// liquid above its critical pressure, and on either side of its published
// vapour pressure (a factor of 3 away) and its normal boiling point (15 K
// away; CRC Handbook 95th ed.: ethane 184.55 K, n-heptane 371.53 K). Below
// the critical point the pure-component flash solves the saturation point
// with the fixed-vapour-fraction flash and decides the phase itself.
TEST_F(SpecificFlash, PureComponents) {
  open(reftest::description(eostest::kC2Nc7), "pure");
  struct Case {
    const char* what;
    int comp;  // 0 ethane, 1 n-heptane
    double t, p;
    double fvapor;
  };
  const double tc[2] = {305.32, 540.2}, pc[2] = {4872.0, 2740.0};
  const Case cases[] = {
      {"ethane above Tc", 0, 1.1 * tc[0], 2.0 * pc[0], 1.0},
      {"ethane above Pc", 0, 0.95 * tc[0], 1.5 * pc[0], 0.0},
      {"ethane below its vapour pressure", 0, 250.0, kEthane.kpa(250.0) / 3.0, 1.0},
      {"ethane above its vapour pressure", 0, 250.0, 3.0 * kEthane.kpa(250.0), 0.0},
      {"ethane 15 K below its boiling point", 0, 184.55 - 15.0, 101.325, 0.0},
      {"ethane 15 K above its boiling point", 0, 184.55 + 15.0, 101.325, 1.0},
      // At Tc or Pc exactly: no estimate divides by zero or loses a number.
      {"ethane at Tc, half Pc", 0, tc[0], 0.5 * pc[0], 1.0},
      {"ethane at 0.9 Tc and Pc", 0, 0.9 * tc[0], pc[0], 0.0},
      {"ethane at Tc and Pc", 0, tc[0], pc[0], -1.0},
      {"n-heptane above Tc", 1, 1.05 * tc[1], 1.2 * pc[1], 1.0},
      {"n-heptane above Pc", 1, 0.9 * tc[1], 1.5 * pc[1], 0.0},
      {"n-heptane below its vapour pressure", 1, 400.0, kHeptane.kpa(400.0) / 3.0, 1.0},
      {"n-heptane above its vapour pressure", 1, 400.0, 3.0 * kHeptane.kpa(400.0), 0.0},
      {"n-heptane 15 K below its boiling point", 1, 371.53 - 15.0, 101.325, 0.0},
      {"n-heptane 15 K above its boiling point", 1, 371.53 + 15.0, 101.325, 1.0},
  };
  for (const eostest::Eos* e : {&eostest::kPr, &eostest::kSrk}) {
    choose(*e);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(e->name) + " " + c.what);
      Vec z{0.0, 0.0};
      z[static_cast<std::size_t>(c.comp)] = 1.0;
      fltest::Flash f(z, c.t, c.p);
      flash(f, eostest::kC2Nc7);
      EXPECT_EQ(f.a.iffail, 0);
      const double fvapor = c.fvapor < 0.0 ? f.a.fvapor : c.fvapor;
      EXPECT_TRUE(fvapor == 0.0 || fvapor == 1.0);
      EXPECT_EQ(f.a.fvapor, fvapor);
      EXPECT_EQ(f.a.fliqhc, 1.0 - fvapor);
      // The pure-component flash decides alone, by the saturation point
      // that the fixed-vapour-fraction flash solves below the critical point.
      EXPECT_EQ(g_seen.flashn, 0);
      EXPECT_EQ(g_seen.flashc, -1);
      EXPECT_FALSE(g_seen.flasht);
      for (double v : f.k) EXPECT_TRUE(std::isfinite(v));
      EXPECT_EQ(fvapor == 1.0 ? f.y : f.x, z);
    }
  }
}

// Option 3: the specific flash, then the general flash from the same entry;
// on the reference states the two agree (no report), while a general flash
// that puts the vapour elsewhere is reported.
TEST_F(SpecificFlash, ComparisonModeReportsRealDifferences) {
  option = 3;
  everystate([&](const Ref& r, const fltest::Flash& f) {
    EXPECT_EQ(g_seen.flashn, 0);
    EXPECT_TRUE(g_seen.flasht);
    compare(r, f, 1e-4);  // the general flash's result is returned
    EXPECT_EQ(isoflash::flmsgcnt(1), 0);  // the counters start at 0 with each database
  });
  open(reftest::description(eostest::kC2Nc7), "shifted");
  choose(eostest::kPr);
  FLALGOS.flasht = [](TpFlashArgs& a) {
    isoflash::FLASHT(a);
    a.fvapor += 0.01;
    a.fliqhc -= 0.01;
  };
  fltest::Flash f({0.6, 0.4}, 250.0, 100.0);  // a two-phase reference state
  flash(f, eostest::kC2Nc7);
  EXPECT_EQ(isoflash::flmsgcnt(1), 1);
}

// ---- The Newton step on the Soave-Redlich-Kwong set of ethane and
// n-heptane at 350 K and 3000 kPa, feed 0.6, 0.4 (a two-phase reference
// state), from K-values away from the solution.

// What one update starts from and gives.
struct Step {
  Vec z{0.6, 0.4}, k, x, y, xs, l, r, c, m14, lnphi, m16, dlnf, w;
  std::vector<int32_t> flags{1, 1}, iperm{0, 0};
  double v = 0.0;
  int32_t mode = 2, ierr = -1;
  explicit Step(Vec k0) : k(std::move(k0)), x(2), y(2), xs(2), l(2), r(2), c(2), m14(4), lnphi(2), m16(6), dlnf(2), w(2) {
    int32_t it = 0, code = 0;
    isoflash::FLASHK(2, z, k, 1e-14, xs, y, v, it, code);
  }
  void run(int32_t m) {
    mode = m;
    isoflash::FLASC1({.nc = 2, .flags = flags, .t = 350.0, .p = 3000.0, .k = k, .z = z, .y = y, .teta = v, .kxiter = 1,
                      .x = x, .l = l, .r = r, .c = c, .m14 = m14, .lnphi = lnphi, .m16 = m16, .dlnf = dlnf,
                      .iperm = iperm, .w = w, .mode = mode, .ierr = ierr, .print = 0, .unit = 0});
  }
};

// ln phi of a phase by the method's routines, pseudo roots allowed as in the step.
Vec lnphi(bool vapour, const Vec& comp) {
  Vec out(2);
  double zf = 0.0;
  int32_t st = 0, num = 0;
  const std::vector<int32_t> flags{1, 1};
  propmethods::METHODDATA.iseudi = 0;
  if (vapour) {
    kvalfug::FVCALC(2, comp, out, 350.0, 3000.0, zf, 0, flags, 0, st, num);
  } else {
    kvalfug::FLCALC(2, comp, out, 350.0, 3000.0, zf, 0, flags, 0, st, num);
  }
  return out;
}

// g = ln K + ln phi(V)(y) - ln phi(L)(x) with x, y the split of the feed at K.
Vec residual(const Vec& lnk) {
  const Vec k{std::exp(lnk[0]), std::exp(lnk[1])}, z{0.6, 0.4};
  Vec x(2), y(2);
  double v = 0.0;
  int32_t it = 0, code = 0;
  isoflash::FLASHK(2, z, k, 1e-14, x, y, v, it, code);
  const Vec lv = lnphi(true, y), ll = lnphi(false, x);
  return {lnk[0] + lv[0] - ll[0], lnk[1] + lv[1] - ll[1]};
}

TEST_F(SpecificFlash, NewtonStepAgainstCentralDifferences) {
  open(reftest::description(eostest::kC2Nc7), "newton");
  choose(eostest::kSrk);
  const Vec k0{1.2, 0.2};
  Step s(k0);
  s.run(2);
  ASSERT_EQ(s.ierr, 0);
  EXPECT_EQ(s.mode, 2);
  // The Jacobian of g in ln K by central differences, and its Newton step.
  const Vec lnk{std::log(k0[0]), std::log(k0[1])}, g = residual(lnk);
  double j[2][2];
  const double h = 1e-5;
  for (int col = 0; col < 2; ++col) {
    Vec up = lnk, down = lnk;
    up[static_cast<std::size_t>(col)] += h;
    down[static_cast<std::size_t>(col)] -= h;
    const Vec gu = residual(up), gd = residual(down);
    for (int row = 0; row < 2; ++row) j[row][col] = (gu[static_cast<std::size_t>(row)] - gd[static_cast<std::size_t>(row)]) / (2 * h);
  }
  const double det = j[0][0] * j[1][1] - j[0][1] * j[1][0];
  const double d0 = -(j[1][1] * g[0] - j[0][1] * g[1]) / det, d1 = -(-j[1][0] * g[0] + j[0][0] * g[1]) / det;
  EXPECT_NEAR(std::log(s.k[0] / k0[0]), d0, 1e-6 * std::fabs(d0));
  EXPECT_NEAR(std::log(s.k[1] / k0[1]), d1, 1e-6 * std::fabs(d1));
  // Substitution: K = phi(L)/phi(V) at the split's x and y.
  Step t(k0);
  t.run(1);
  EXPECT_EQ(t.mode, 1);
  const Vec lv = lnphi(true, t.y), ll = lnphi(false, t.x);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(t.k[i], std::exp(ll[i] - lv[i]), 1e-12 * t.k[i]);
}

TEST_F(SpecificFlash, NewtonStepLimitsLnK) {
  open(reftest::description(eostest::kC2Nc7), "limit");
  choose(eostest::kSrk);
  // K-values e^12 and e^-12 of the solution's (about 1.4 and 0.05): each
  // correction is held at 7.
  const Vec k0{1.4 * std::exp(12.0), 0.05 * std::exp(-12.0)};
  Step s(k0);
  s.run(2);
  ASSERT_EQ(s.ierr, 0);
  EXPECT_NEAR(std::log(s.k[0] / k0[0]), -7.0, 1e-12);
  EXPECT_NEAR(std::log(s.k[1] / k0[1]), 7.0, 1e-12);
}

TEST_F(SpecificFlash, PseudoVapourRootTurnsTheStepIntoSubstitution) {
  open(reftest::description(eostest::kC2Nc7), "pseudo");
  choose(eostest::kSrk);
  // K-values whose vapour is nearly all n-heptane at 350 K and 3000 kPa:
  // a liquid-like phase, whose vapour root is a pseudo root.
  Step s({0.7, 0.01});
  s.y = {0.02, 0.98};
  propmethods::METHODDATA.iseudv = 1;
  s.run(2);
  EXPECT_EQ(propmethods::METHODDATA.iseudv, 0);
  EXPECT_EQ(s.mode, 1);
  propmethods::METHODDATA.iseudv = 1;
}

TEST_F(SpecificFlash, MethodOfAnotherKindTakesTheSubstitutionStep) {
  // The sour-water code 502 is a cubic equation of state, but neither of
  // the kinds whose composition derivatives the Newton step assembles: the
  // step is a substitution, K = phi(L)/phi(V) at the split's x and y, and
  // the mode comes back as 1.
  eostest::json desc = reftest::description(eostest::kC2Nc7);
  eostest::json m = eostest::methodset(eostest::kC2Nc7, eostest::kSrk, 502, "SRK-502");
  m["options"] = {{"1", 2}};
  desc["method_sets"].push_back(m);
  open(desc, "kind");
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 3);
  Step s({1.2, 0.2});
  s.run(2);
  ASSERT_EQ(s.ierr, 0);
  EXPECT_EQ(s.mode, 1);
  const Vec lv = lnphi(true, s.y), ll = lnphi(false, s.x);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(s.k[i], std::exp(ll[i] - lv[i]), 1e-12 * s.k[i]);
}

}  // namespace
