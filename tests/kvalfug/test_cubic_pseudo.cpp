// The pseudo-root rule of TMCUBIC: the flag, continuity across the switch
// points, the one-root states, the construction written out; PRKAPPA; and
// the fatal reports on bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "datamgr/msgstate.h"
#include "eoscase.h"
#include "kvalfug/eosmix.h"
#include "kvalfug/kvbadinput.h"
#include "kvalfug/prkappa.h"
#include "platform/stop.h"

namespace {

using kvtest::EosCase;
using kvtest::EosStore;

// Propane under Peng-Robinson (constants of data/cubic_systems.json).
EosCase propane() { return {kvtest::kPR, {369.83}, {4248.0}, {0.152}, 0.0}; }
const std::vector<double> kPure = {1.0};

// P(rho) of the pure fluid at t, evaluated independently of the kernel.
struct Iso {
  double a, b, d1, d2, t;
  double p(double rho) const {
    const double v = 1.0 / rho;
    return kvtest::kR * t / (v - b) - a / ((v - d1 * b) * (v - d2 * b));
  }
  double slope(double rho) const { const double h = 1e-7 * rho; return (p(rho + h) - p(rho - h)) / (2 * h); }
  // dP/drho = RT/(1 - b rho)^2 - a rho (2 - (d1 + d2) b rho)/((1 - d1 b rho)(1 - d2 b rho))^2.
  double dpdrho(double rho) const {
    const double q = (1.0 - d1 * b * rho) * (1.0 - d2 * b * rho);
    return kvtest::kR * t / ((1.0 - b * rho) * (1.0 - b * rho)) - a * rho * (2.0 - (d1 + d2) * b * rho) / (q * q);
  }
};

Iso isotherm(const EosCase& c, double t) {
  EosStore s(1);
  c.mix(t, kPure, 1, s);
  return {s.mix.a, s.mix.b, c.eos.d1, c.eos.d2, t};
}

// Bisection for f(x) = 0 with a sign change on [lo, hi].
double bisect(const std::function<double(double)>& f, double lo, double hi) {
  const bool up = f(hi) > 0.0;
  for (int k = 0; k < 200; ++k) {
    const double mid = (lo + hi) / 2.0;
    ((f(mid) > 0.0) == up ? hi : lo) = mid;
  }
  return (lo + hi) / 2.0;
}

// The kernel on both sides of a switch pressure: the flags, and Z and ln phi
// continuous to 1e-6.
void expect_continuous(const EosCase& c, double t, double psw, int phase, int flag_below, int flag_above) {
  EosStore below(1), above(1);
  c.run(t, psw * (1.0 - 1e-9), kPure, phase, 1, below, 0);
  const int fb = c.last_flag;
  c.run(t, psw * (1.0 + 1e-9), kPure, phase, 1, above, 0);
  EXPECT_EQ(fb, flag_below);
  EXPECT_EQ(c.last_flag, flag_above);
  EXPECT_NEAR(below.out.z, above.out.z, 1e-6 * above.out.z);
  EXPECT_NEAR(below.lnphi[0], above.lnphi[0], 1e-6);
}

}  // namespace

TEST(PseudoRoot, ContinuousWhereTheLiquidRootLeavesTheLiquidSide) {
  // Above Tc the liquid root is replaced once its volume exceeds Vc = 3.9514 b.
  const EosCase c = propane();
  const double t = 1.3 * 369.83;
  const Iso iso = isotherm(c, t);
  // Vc of the kernel: (1/Omega_b + s + 1) b / 3 with Omega_b = 0.0777960739039.
  const double vc = (1.0 / 0.0777960739039 - 2.0 + 1.0) * iso.b / 3.0;
  EXPECT_NEAR(vc / iso.b, 3.9514, 1e-4);
  expect_continuous(c, t, iso.p(1.0 / vc), 2, 0, 1);
}

TEST(PseudoRoot, ContinuousWhereTheLiquidSlopeFallsBelowTheTarget) {
  // Below Tc: the liquid root is replaced where dP/drho < 0.1 RT.
  const EosCase c = propane();
  const double t = 0.95 * 369.83;
  const Iso iso = isotherm(c, t);
  const double vc = (1.0 / 0.0777960739039 - 1.0) * iso.b / 3.0;
  const double rho = bisect([&](double r) { return iso.slope(r) - 0.1 * kvtest::kR * t; }, 1.0 / vc, 0.999 / iso.b);
  ASSERT_GT(iso.p(rho), 0.0);
  expect_continuous(c, t, iso.p(rho), 2, 0, 1);
}

TEST(PseudoRoot, ContinuousWhereTheVapourSlopeFallsBelowTheTarget) {
  const EosCase c = propane();
  const double t = 0.9 * 369.83;
  const Iso iso = isotherm(c, t);
  const double vc = (1.0 / 0.0777960739039 - 1.0) * iso.b / 3.0;
  const double rho = bisect([&](double r) { return iso.slope(r) - 0.1 * kvtest::kR * t; }, 1e-6 / vc, 1.0 / vc);
  expect_continuous(c, t, iso.p(rho), 1, 1, 0);
}

TEST(PseudoRoot, OneRootStatesKeepTheCubicRootWithTheSwitchOffAndReplaceItWithTheSwitchOn) {
  const EosCase c = propane();
  const double t = 0.95 * 369.83;
  const Iso iso = isotherm(c, t);
  // Half the pressure of the liquid spinodal: the cubic has one, vapour-like root.
  const double vc = (1.0 / 0.0777960739039 - 1.0) * iso.b / 3.0;
  const double pspin = iso.p(bisect([&](double r) { return iso.slope(r); }, 1.0 / vc, 0.999 / iso.b));
  ASSERT_GT(pspin, 0.0);
  const double p = 0.5 * pspin;
  EosStore vap(1), liq(1), ps(1);
  c.run(t, p, kPure, 1, 2, vap, 1);
  c.run(t, p, kPure, 2, 2, liq, 1);
  EXPECT_EQ(c.last_flag, 1);
  EXPECT_EQ(liq.out.z, vap.out.z);
  c.run(t, p, kPure, 2, 2, ps, 0);
  EXPECT_EQ(c.last_flag, 0);
  EXPECT_LT(ps.out.z, 0.3 * vap.out.z);  // a liquid-like density
  // The liquid's ln phi carries ln(P*/P) > 0: the pseudo liquid lies above the vapour in G.
  EXPECT_GT(ps.lnphi[0], vap.lnphi[0]);
  // A vapour at 1e-6 kPa or below: Z = 1, flag 1 whatever the switch.
  for (int sw : {0, 1}) {
    EosStore low(1);
    c.run(t, 1e-7, kPure, 1, 2, low, sw);
    EXPECT_EQ(low.out.z, 1.0);
    EXPECT_EQ(c.last_flag, 1);
    EXPECT_NEAR(low.lnphi[0], 0.0, 1e-8);  // ln phi -> 0 as P -> 0
  }
}

// The pseudo densities written out from their construction, away from the
// switch points. Liquid: rho* where dP/drho meets s*, the larger of 0.1 R T
// and dP/drho at Vc, between rhoc and 1/b; below it the isotherm goes on as
// P* + w ln((rho - rho0)/(rho* - rho0)) with rho0 = 0.7 rhoc and
// w = s* (rho* - rho0), and ln phi carries ln(P*/P). Vapour: rho* where the
// slope first falls to 0.1 R T; above it 1/P = e2 rho^2 + e1 rho + e0 takes
// 1/P* and the slope there and is 0 at rhom = (rho* + rhoc)/2. ln phi of
// Peng-Robinson at Z: Z - 1 - ln(Z - B) - A/(2 sqrt2 B) ln((Z + (1 + sqrt2) B)/(Z + (1 - sqrt2) B)).
TEST(PseudoRoot, PseudoDensitiesOfTheConstructionWrittenOut) {
  const EosCase c = propane();
  struct Case {
    double t, p;
    int phase;
    bool critical_slope;  // the liquid's target is dP/drho at Vc
  };
  for (const Case& k : {Case{360.0, 1000.0, 2, false}, Case{480.0, 3000.0, 2, true}, Case{300.0, 3000.0, 1, false}}) {
    SCOPED_TRACE(k.t);
    const Iso iso = isotherm(c, k.t);
    const double rt = kvtest::kR * k.t, b = iso.b;
    const double rhoc = 3.0 / ((1.0 / 0.0777960739039 - 1.0) * b);
    double rhos = 0.0, z = 0.0, corr = 0.0;
    if (k.phase == 2) {
      const double target = std::fmax(iso.dpdrho(rhoc), 0.1 * rt);
      EXPECT_EQ(target > 0.1 * rt, k.critical_slope);
      // Above Tc the slope rises from rhoc on: it meets its own value at rhoc there.
      rhos = k.critical_slope ? rhoc : bisect([&](double r) { return iso.dpdrho(r) - target; }, rhoc, 0.999 / b);
      if (k.critical_slope) {
        ASSERT_GT(iso.dpdrho(1.001 * rhoc), target);
      }
      const double ps = iso.p(rhos), rho0 = 0.7 * rhoc, w = target * (rhos - rho0);
      z = k.p / ((rho0 + (rhos - rho0) * std::exp((k.p - ps) / w)) * rt);
      corr = std::log(ps / k.p);
    } else {
      double hi = rhoc / 1000.0;
      while (iso.dpdrho(hi) > 0.1 * rt) hi += rhoc / 1000.0;
      rhos = bisect([&](double r) { return iso.dpdrho(r) - 0.1 * rt; }, hi - rhoc / 1000.0, hi);
      const double ps = iso.p(rhos), s = 0.1 * rt, rhom = (rhos + rhoc) / 2.0, dr = rhom - rhos;
      const double e2 = (dr * s - ps) / ((dr * ps) * (dr * ps));
      const double e1 = -2.0 * e2 * rhos - s / (ps * ps);
      const double e0 = ((2.0 * rhos - rhom) * e2 + s / (ps * ps)) * rhom;
      const double disc = e1 * e1 - 4.0 * e2 * (e0 - 1.0 / k.p);
      double rho = 0.0;
      for (double r : {(-e1 + std::sqrt(disc)) / (2.0 * e2), (-e1 - std::sqrt(disc)) / (2.0 * e2)})
        if (r > std::fmin(rhos, rhom) && r < std::fmax(rhos, rhom)) rho = r;
      ASSERT_GT(rho, 0.0);
      z = k.p / (rho * rt);
    }
    EosStore s(1);
    c.run(k.t, k.p, kPure, k.phase, 1, s, 0);
    EXPECT_EQ(c.last_flag, 0);
    EXPECT_NEAR(s.out.z, z, 1e-9 * z);
    const double aa = iso.a * k.p / (rt * rt), bb = b * k.p / rt, r2 = std::sqrt(2.0);
    const double lnphi = z - 1.0 - std::log(z - bb) -
                         aa / (2.0 * r2 * bb) * std::log((z + (1.0 + r2) * bb) / (z + (1.0 - r2) * bb)) + corr;
    EXPECT_NEAR(s.lnphi[0], lnphi, 1e-9);
  }
}

TEST(CubicRoot, VanDerWaalsFormAndTheRepulsiveBranch) {
  // d1 = d2 = 0: the root satisfies P = RT/(v - b) - a/v^2, and ln phi is the textbook
  // ln phi = b/(v - b) - ln((v - b) P/RT) - 2a/(RT v).
  const double a = 550.0, b = 0.09, t = 320.0, rt = kvtest::kR * t;
  for (double p : {300.0, 3000.0}) {
    for (int phase : {1, 2}) {
      EosStore s(1);
      s.mix.a = s.abar[0] = a;
      s.mix.b = s.bbar[0] = b;
      int32_t flag;
      kvalfug::TMCUBIC(s.mix, {.phase = phase, .level = 1, .nc = 1, .p = p, .d1 = 0.0, .d2 = 0.0, .t = t}, s.out, 1,
                       flag);
      const double v = s.out.z * rt / p;
      EXPECT_NEAR(rt / (v - b) - a / (v * v), p, 1e-9 * p);
      EXPECT_NEAR(s.lnphi[0], b / (v - b) - std::log((v - b) * p / rt) - 2.0 * a / (rt * v), 1e-11);
    }
  }
  // A <= 0: one root at or above B + 1 for both phases.
  EosStore s(1);
  s.mix.a = s.abar[0] = -5.0;
  s.mix.b = s.bbar[0] = b;
  int32_t flag;
  kvalfug::TMCUBIC(s.mix, {.phase = 2, .level = 1, .nc = 1, .p = 1000.0, .d1 = kvtest::kPR.d1, .d2 = kvtest::kPR.d2,
                           .t = t},
                   s.out, 1, flag);
  const double bb = b * 1000.0 / rt;
  EXPECT_GE(s.out.z, bb + 1.0);
  const double v = s.out.z * rt / 1000.0;
  EXPECT_NEAR(rt / (v - b) + 5.0 / ((v - kvtest::kPR.d1 * b) * (v - kvtest::kPR.d2 * b)), 1000.0, 1e-8);
  // With pseudo roots on, the vapour keeps that root (the continuation needs a > 0).
  kvalfug::TMCUBIC(s.mix, {.phase = 1, .level = 2, .nc = 1, .p = 1000.0, .d1 = kvtest::kPR.d1, .d2 = kvtest::kPR.d2,
                           .t = t},
                   s.out, 0, flag);
  EXPECT_NEAR(s.out.z * rt / 1000.0, v, 1e-12);
  EXPECT_TRUE(std::isfinite(s.lnphi[0]) && std::isfinite(s.out.hr));
}

TEST(CubicRoot, LowPressureRootsAreTheRootsOfTheIsotherm) {
  // At a low pressure every term of the cubic in Z is tiny: a liquid root is
  // of the size of B, and a gas root lies within A of B + 1. The root is the
  // density where P(rho) = P on the isotherm, found here by bisection in long
  // double (the liquid between 0.5/b and 1/b, the gas near P/RT); ln phi of the
  // pure fluid is Z - 1 - ln((v - b) P/RT) + a/(R T b (d1 - d2)) ln((v - d1 b)/(v - d2 b)).
  // Ethane and n-heptane of data/cubic_systems.json.
  const EosCase heptane_srk{kvtest::kSRK, {540.2}, {2740.0}, {0.35}, 0.0};
  const EosCase heptane_pr{kvtest::kPR, {540.2}, {2740.0}, {0.35}, 0.0};
  const EosCase ethane_srk{kvtest::kSRK, {305.32}, {4872.0}, {0.099}, 0.0};
  struct State {
    const EosCase* c;
    double t, p;
    int phase;
    bool liquid_root;  // the dense root of a subcritical isotherm, else the gas root
  };
  for (const State& st : {State{&heptane_srk, 300.0, 1e-7, 2, true}, State{&heptane_pr, 300.0, 1e-6, 2, true},
                          State{&heptane_pr, 300.0, 1.0, 2, true}, State{&ethane_srk, 1000.0, 1e-5, 1, false},
                          State{&ethane_srk, 1000.0, 1e-5, 2, false}, State{&ethane_srk, 1000.0, 1e-4, 1, false}}) {
    const Iso iso = isotherm(*st.c, st.t);
    using LD = long double;
    const LD rt = static_cast<LD>(kvtest::kR) * st.t, a = iso.a, b = iso.b, d1 = iso.d1, d2 = iso.d2;
    auto excess = [&](LD rho) {  // P(rho) - P
      const LD v = 1.0L / rho;
      return rt / (v - b) - a / ((v - d1 * b) * (v - d2 * b)) - st.p;
    };
    LD lo = st.liquid_root ? 0.5L / b : 0.5L * st.p / rt, hi = st.liquid_root ? (1.0L - 1e-12L) / b : 2.0L * st.p / rt;
    ASSERT_LT(excess(lo), 0.0L);
    ASSERT_GT(excess(hi), 0.0L);
    for (int k = 0; k < 200; ++k) (excess((lo + hi) / 2) > 0.0L ? hi : lo) = (lo + hi) / 2;
    const LD v = 2.0L / (lo + hi), z = st.p * v / rt, bb = b * st.p / rt;
    const LD lnphi = z - 1.0L - std::log((v - b) * st.p / rt) +
                     a / (rt * b * (d1 - d2)) * std::log((v - d1 * b) / (v - d2 * b));
    EosStore s(1);
    st.c->run(st.t, st.p, kPure, st.phase, 1, s, 1);
    const std::string at = "T " + std::to_string(st.t) + " P " + std::to_string(st.p) + " phase " +
                           std::to_string(st.phase);
    if (st.liquid_root)
      EXPECT_NEAR(s.out.z, static_cast<double>(z), 1e-9 * static_cast<double>(z - bb)) << at;
    else  // Z - 1 itself, which is of the size of B
      EXPECT_NEAR(s.out.z - 1.0, static_cast<double>(z - 1.0L), 1e-4 * static_cast<double>(std::fabs(z - 1.0L))) << at;
    EXPECT_NEAR(s.lnphi[0], static_cast<double>(lnphi), 1e-9 * (1.0 + std::fabs(static_cast<double>(lnphi)))) << at;
  }
}

TEST(PseudoRoot, CriticalVolumesOfTheThreeKnownPairs) {
  // Vc = (1/Omega_b + s + 1) b / 3: 3 b (van der Waals), 3.8473 b (d1 = 0, d2 = -1), 3.9514 b (PR).
  EXPECT_NEAR((8.0 + 0.0 + 1.0) / 3.0, 3.0, 1e-12);
  EXPECT_NEAR((3.0 / (std::cbrt(2.0) - 1.0) - 1.0 + 1.0) / 3.0, 3.8473, 1e-4);
  EXPECT_NEAR((1.0 / 0.0777960739039 - 2.0 + 1.0) / 3.0, 3.9514, 1e-4);
}

TEST(PrKappa, CorrelationAndItsInverse) {
  for (double w : {-0.15, 0.0, 0.1, 0.3, 0.39849, 0.45, 0.8, 1.2}) {
    double kappa = 0.0, ww = w;
    kvalfug::PRKAPPA(0, kappa, ww);
    const double want = w <= 0.39849 ? 0.37464 + 1.54226 * w - 0.26992 * w * w
                                     : 0.379642 + 1.48503 * w - 0.164423 * w * w + 0.016666 * w * w * w;
    EXPECT_DOUBLE_EQ(kappa, want);
    double back = 0.0;
    kvalfug::PRKAPPA(1, kappa, back);
    EXPECT_NEAR(back, w, 1e-6) << w;
  }
  // Below kappa = 0.0554 the smaller quadratic root lies below -0.2; it still is the answer
  // (the larger root, near 6, would not reproduce kappa).
  for (double kappa : {0.05, -0.27}) {
    double w = 0.0, k = kappa;
    kvalfug::PRKAPPA(1, k, w);
    EXPECT_LT(w, -0.2);
    EXPECT_NEAR(0.37464 + 1.54226 * w - 0.26992 * w * w, kappa, 1e-12);
  }
}

namespace {

class BadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    datamgr::MSGSTATE = datamgr::MsgState{};
    platform::set_stop_action(platform::throw_on_stop);
  }
  void TearDown() override { platform::set_stop_action(nullptr); }
  // Runs f, which must end the run with code 15 and a report holding text.
  void expect_fatal(const std::function<void()>& f, const std::string& text) {
    try {
      f();
      ADD_FAILURE() << "no fatal report: " << text;
    } catch (const platform::RunStopped& stop) {
      EXPECT_EQ(stop.code, 15);
      std::string all;
      for (int i = 0; i < datamgr::MSGSTATE.nlines; ++i) all += std::string(datamgr::MSGSTATE.lines[i].sv());
      EXPECT_NE(all.find(text), std::string::npos) << all;
    }
  }
};

}  // namespace

TEST_F(BadInput, TemperaturePressureCovolumeAndConstantsEndTheRun) {
  const EosCase c = propane();
  EosStore s(1);
  c.mix(300.0, kPure, 2, s);
  auto run = [&](double t, double p, double d1) {
    int32_t flag;
    kvalfug::TMCUBIC(s.mix, {.phase = 1, .level = 2, .nc = 1, .p = p, .d1 = d1, .d2 = c.eos.d2, .t = t}, s.out, 1,
                     flag);
  };
  expect_fatal([&] { run(0.0, 100.0, c.eos.d1); }, "TEMPERATURE IS NOT A POSITIVE NUMBER");
  expect_fatal([&] { run(-5.0, 100.0, c.eos.d1); }, "TEMPERATURE");
  expect_fatal([&] { run(300.0, 0.0, c.eos.d1); }, "PRESSURE IS NOT A POSITIVE NUMBER");
  expect_fatal([&] { run(300.0, NAN, c.eos.d1); }, "PRESSURE");
  // d1 = 1 + sqrt 2 (the other sign convention): the attractive denominator vanishes above b.
  expect_fatal([&] { run(300.0, 100.0, 1.0 + std::sqrt(2.0)); }, "NO ROOT ABOVE THE CO-VOLUME");
  s.mix.b = 0.0;
  expect_fatal([&] { run(300.0, 100.0, c.eos.d1); }, "CO-VOLUME");
  s.mix.b = 0.05;
  s.mix.a = NAN;
  expect_fatal([&] { run(300.0, 100.0, c.eos.d1); }, "ATTRACTION");
}

TEST_F(BadInput, CompositionsThatSumToZeroOrHoldNonNumbersEndTheRun) {
  const EosCase c{kvtest::kPR, {304.12, 369.83}, {7374.0, 4248.0}, {0.225, 0.152}, 0.13};
  EosStore s(2);
  expect_fatal([&] { c.mix(300.0, {0.0, 0.0}, 1, s); }, "COMPOSITION SUMS TO ZERO");
  expect_fatal([&] { c.mix(300.0, {0.5, NAN}, 1, s); }, "NOT A NUMBER");
  expect_fatal([&] { c.mix(0.0, {0.5, 0.5}, 1, s); }, "TEMPERATURE");
}
