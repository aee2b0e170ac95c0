// Enthalpy and entropy flashes of water / 1-butanol feeds on either side
// of the three-phase vapour under NRTL
// (data/wbnrtl.json) whose value lies between the two-liquid and the
// vapour-liquid state at the binary's three-phase point: at a fixed
// pressure (temperature) the three-phase temperature (pressure) and the
// three phases are fixed, and the value moves only their amounts. The
// three-phase temperature, the phases and the enthalpies come from the
// published equations written out in the test (nrtlbinary.h and the set's
// correlations below).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "cubicpoint.h"
#include "llbinaries.h"
#include "nrtlbinary.h"
#include "vflfixture.h"

namespace {

using ufltest::Vec;

// Water (1) / 1-butanol (2), the set's description (the project's WBNRTL,
// data/wbnrtl.json): NRTL A12 = 2633.6951, A21 = 504.0381 cal/mol, alpha
// 0.4447 (DECHEMA VLE Data Collection I/1a, p. 336); vapour pressures of
// Perry's Handbook, 8th ed., Table 2-8; the vapour ideal.
const nrtlbinary::Binary kWb{{{0.0, 2633.6951}, {504.0381, 0.0}},
                             0.4447,
                             {{73.649, -7258.2, -7.3037, 4.1653e-06, 2}, {106.29, -9866.4, -11.655, 1.0832e-17, 6}}};

// Enthalpies (kJ/kmol) as the set defines them, each ideal gas 0 at
// 298.15 K. Ideal gas: Cp/R = a0 + a1 T + ... + a4 T^4 (Poling, Prausnitz,
// O'Connell, 5th ed., App. A). Liquid: the integral of Perry's Table 2-153
// liquid Cp, C1 + C2 T + ... + C5 T^4 (J/(kmol K)), from the set's constant
// (which ties H_L(Tb) to H_ig(Tb) - dHvap(Tb) of the CRC Handbook), plus the
// NRTL excess enthalpy.
const double kCpIg[2][5] = {{4.395, -4.186e-3, 1.405e-5, -1.564e-8, 0.632e-11},
                            {4.467, 16.395e-3, 6.687e-5, -9.21e-8, 3.437e-11}};
const double kCpL[2][5] = {{276370.0, -2090.1, 8.125, -0.014116, 9.3701e-6}, {191200.0, -730.4, 2.2998, 0.0, 0.0}};
const double kHL0[2] = {-81585344.71796581, -96625015.59239992};  // J/kmol

double hig(int i, double t) {
  double h = 0.0;
  for (int k = 0; k < 5; ++k) h += kCpIg[i][k] * (std::pow(t, k + 1) - std::pow(298.15, k + 1)) / (k + 1);
  return nrtlbinary::kR * h;
}

double hvap(const Vec& y, double t) { return y[0] * hig(0, t) + y[1] * hig(1, t); }

double hliq(const Vec& x, double t) {
  double h = kWb.hexcess(x, t);
  for (int i = 0; i < 2; ++i) {
    double hi = kHL0[i];
    for (int k = 0; k < 5; ++k) hi += kCpL[i][k] * std::pow(t, k + 1) / (k + 1);
    h += x[i] * 1e-3 * hi;
  }
  return h;
}

// ln a_i - ln b_i of two liquids' water fractions (xa, xb) at t.
Vec lnactdiff(double xa, double xb, double t) {
  const Vec a{xa, 1.0 - xa}, b{xb, 1.0 - xb};
  const Vec ga = kWb.lngamma(a, t), gb = kWb.lngamma(b, t);
  return {std::log(a[0]) + ga[0] - std::log(b[0]) - gb[0], std::log(a[1]) + ga[1] - std::log(b[1]) - gb[1]};
}

// The three-phase state at p (kPa): T3 and the water fractions of the
// organic liquid, the aqueous liquid and the vapour. The two liquids of
// equal activities at T by Newton's method; T3 where the organic liquid's
// bubble pressure sum x gamma Psat is p, by the secant method.
struct ThreePhase {
  double t = 0.0;
  Vec x1, x2, y;
};

void liquids(double t, double& xa, double& xb) {
  for (int it = 0; it < 50; ++it) {
    const Vec f = lnactdiff(xa, xb, t);
    const double h = 1e-7;
    const Vec fa = lnactdiff(xa + h, xb, t), fb = lnactdiff(xa, xb + h, t);
    const double j11 = (fa[0] - f[0]) / h, j12 = (fb[0] - f[0]) / h, j21 = (fa[1] - f[1]) / h, j22 = (fb[1] - f[1]) / h;
    const double det = j11 * j22 - j12 * j21;
    const double da = (f[0] * j22 - f[1] * j12) / det, db = (j11 * f[1] - j21 * f[0]) / det;
    xa -= da, xb -= db;
    if (std::fabs(da) + std::fabs(db) < 1e-15) break;
  }
}

ThreePhase threephase(double p) {
  double xa = 0.55, xb = 0.98;
  const auto residual = [&](double t) {
    liquids(t, xa, xb);
    const Vec f = kWb.lnfliq({xa, 1.0 - xa}, t);
    return std::log(std::exp(f[0]) + std::exp(f[1])) - std::log(p);
  };
  double t0 = 360.0, t1 = 370.0, r0 = residual(t0);
  for (int it = 0; it < 100 && std::fabs(t1 - t0) > 1e-12; ++it) {
    const double r1 = residual(t1), t2 = t1 - r1 * (t1 - t0) / (r1 - r0);
    t0 = t1, r0 = r1, t1 = t2;
  }
  ThreePhase s;
  s.t = t1;
  liquids(t1, xa, xb);
  s.x1 = {xa, 1.0 - xa};
  s.x2 = {xb, 1.0 - xb};
  const Vec f = kWb.lnfliq(s.x1, t1);
  s.y = {std::exp(f[0]) / p, std::exp(f[1]) / p};
  return s;
}

// An answer: T, P, the fractions, compositions and molar enthalpies (or
// entropies) of the vapour, the liquid and the second liquid (the water
// product), the status.
struct Answer {
  double t = 0.0, p = 0.0, f[3] = {}, v[3] = {};
  Vec c[3];
  int status = 99;
};

// A request: its export (VFLASH or UFLSH), flash type, the start of the
// variable it solves (T in K, or P in kPa for types 2 and 8), UFLSH's
// method set.
struct Request {
  bool vflash;
  int type;
  double start;
  int set = 1;
};

// The request at p (types 3 and 9; types 2 and 8 at t, from the start's
// P) with the target enthalpy (kJ/kmol) or entropy (VFLASH's own units).
// VFLASH takes and gives enthalpies in J/kmol.
Answer ask(const Request& q, double t, double p, double target, const Vec& z) {
  const bool onp = q.type == 2 || q.type == 8, entropy = q.type == 8 || q.type == 9;
  Answer a;
  if (q.vflash) {
    vfltest::VfIn in;
    in.id = "FEED", in.type = q.type, in.t = onp ? t : q.start, in.p = onp ? q.start : p, in.z = z;
    (entropy ? in.s : in.h) = entropy ? target : 1000.0 * target;
    const vfltest::Vf o = vfltest::vflash(in);
    a.t = o.t, a.p = o.p, a.status = o.ierr;
    for (int k = 0; k < 3; ++k) a.f[k] = o.f[k], a.v[k] = entropy ? o.s[k] : o.h[k] / 1000.0, a.c[k] = o.c[k];
    return a;
  }
  const ufltest::Vector f = ufltest::feed(1.0, onp ? t : q.start, onp ? q.start : p, z, target);
  const ufltest::Products o = ufltest::flash(f, q.type, q.set);
  a.t = ufltest::fromset5(o.vap[1], 1), a.p = ufltest::fromset5(o.vap[2], 4), a.status = o.status;
  const ufltest::Vector* v[3] = {&o.vap, &o.liq, &o.wat};
  for (int k = 0; k < 3; ++k) {
    const ufltest::Vector& w = *v[k];
    a.f[k] = static_cast<double>(w[0]) / f[0];
    a.c[k].assign(2, 0.0);
    if (!(w[0] > 0.0f)) continue;
    a.v[k] = ufltest::fromset5(w[3] / 1000.0, 26) / ufltest::fromset5(w[0], 31);
    for (int i = 0; i < 2; ++i) a.c[k][i] = static_cast<double>(w[10 + i]) / w[0];
  }
  return a;
}

// The identities of a three-phase answer at r (p kPa) with the status
// expected: T3 and p (the exports carry T and P in single precision), the
// reference's vapour, organic and aqueous liquid (the liquids told apart
// by their water fractions) with equal fugacities by the equations written
// out, amounts in [0, 1] that meet the balance, and the target met (within
// the flash's tolerance, 1e-5 of it) by the phases' own values. Returns
// the answer's phases in that order (-1 where the answer has no three
// phases).
std::array<int, 3> threephases(const ThreePhase& r, double p, const Vec& z, const Answer& a, int status,
                               double target) {
  EXPECT_EQ(a.status, status);
  if (a.status != status) return {-1, -1, -1};
  EXPECT_NEAR(a.t, r.t, 1e-3);
  EXPECT_NEAR(a.p, p, 1e-5 * p);
  const int o = a.c[1][0] < a.c[2][0] ? 1 : 2;
  const std::array<int, 3> order{0, o, 3 - o};
  const Vec* ref[3] = {&r.y, &r.x1, &r.x2};
  double sum = 0.0, total = 0.0;
  for (int k = 0; k < 3; ++k) {
    const int q = order[static_cast<std::size_t>(k)];
    EXPECT_GT(a.f[q], 0.0) << k;
    EXPECT_LE(a.f[q], 1.0) << k;
    sum += a.f[q];
    total += a.f[q] * a.v[q];
    // Compositions through the single-precision vectors.
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(a.c[q][i], (*ref[k])[i], 1e-5) << k << " " << i;
  }
  EXPECT_NEAR(sum, 1.0, 1e-6);
  for (int i = 0; i < 2; ++i)
    EXPECT_NEAR(a.f[0] * a.c[0][i] + a.f[1] * a.c[1][i] + a.f[2] * a.c[2][i], z[i], 1e-6) << i;
  EXPECT_NEAR(total, target, 1e-5 * std::fabs(target));
  if (!(a.f[0] > 0.0 && a.f[1] > 0.0 && a.f[2] > 0.0)) return {-1, -1, -1};
  const Vec fv{std::log(a.c[0][0] * p), std::log(a.c[0][1] * p)};
  const Vec f1 = kWb.lnfliq(a.c[1], a.t), f2 = kWb.lnfliq(a.c[2], a.t);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(f1[i], fv[i], 1e-4) << i;
    EXPECT_NEAR(f2[i], fv[i], 1e-4) << i;
  }
  return order;
}

// The set as stored (no entropy data: VFLASH answers -203 with the other
// results), and with the phase entropies of its correlations (positions
// 10 and 11 ideal, option digit 3).
class ThreePhaseTemperature : public vfltest::VflashTest {
 protected:
  static void SetUpTestSuite() {
    VflashTest::SetUpTestSuite();
    std::ifstream in(builtdb::source("tests/flashdrv/data/wbnrtl.json"));
    eostest::json d = eostest::json::parse(in);
    dbs["WBNRTL"] = builtdb::write(d.dump(), (dir / "wbnrtl").string());
    for (const char* k : {"10", "11"}) {
      d["method_sets"][0]["codes"][k] = 1;
      d["method_sets"][0]["options"][k] = 3;
    }
    dbs["WBNRTL-S"] = builtdb::write(d.dump(), (dir / "wbnrtls").string());
    for (const eostest::System* b : {&llbinaries::kC1H2s, &llbinaries::kN2C3})
      dbs[b->name] = builtdb::write(llbinaries::description(*b).dump(), (dir / b->name).string());
  }
};

// Water fractions of the feeds: between the vapour and the aqueous liquid
// at T3 (0.8), and 0.74 and 0.76, between the organic liquid and the
// vapour (0.76 at 200 kPa beside the vapour on its aqueous side), where
// above T3 the vapour forms beside the organic liquid and the aqueous one
// vanishes; 0.7639 lies within 2e-5 of the vapour at 101.325 kPa, whose
// dew point lies a hair above T3.
const double kFeeds[] = {0.8, 0.74, 0.76, 0.7639};

// The feed's amounts of the vapour, the organic and the aqueous liquid at
// frac of the jump between the two liquids (0) and the vapour with the
// liquid on the feed's side of it (1), by the balance of water.
std::array<double, 3> amounts(const ThreePhase& r, double zw, double frac) {
  const bool organic = zw < r.y[0];
  const double xs = organic ? r.x1[0] : r.x2[0];
  const double b2ll = (zw - r.x1[0]) / (r.x2[0] - r.x1[0]), bv = (zw - xs) / (r.y[0] - xs);
  EXPECT_TRUE(b2ll > 0.0 && b2ll < 1.0 && bv > 0.0 && bv < 1.0) << zw;
  return {frac * bv, (1.0 - frac) * (1.0 - b2ll) + (organic ? frac * (1.0 - bv) : 0.0),
          (1.0 - frac) * b2ll + (organic ? 0.0 : frac * (1.0 - bv))};
}

// The enthalpy at 25, 50 and 75 % between the two-liquid state and the
// vapour-liquid state at T3 (the set's enthalpies written out), through
// VFLASH and UFLSH type 3 from starts below and above T3 and VFLASH type 2
// at T3 from a pressure below: the three-phase state at T3 (at p) with the
// reference's amounts and phase enthalpies.
TEST_F(ThreePhaseTemperature, EnthalpyBetweenTheLiquidsAndTheVapourAnswersThreePhases) {
  open("WBNRTL");
  for (const double p : {50.0, 101.325, 200.0})
    for (const double zw : kFeeds) {
      const ThreePhase r = threephase(p);
      const Vec z{zw, 1.0 - zw};
      for (const double frac : {0.25, 0.5, 0.75}) {
        // The enthalpies of the phases at T3 by their amounts.
        const std::array<double, 3> at0 = amounts(r, zw, 0.0), at1 = amounts(r, zw, 1.0), want = amounts(r, zw, frac);
        double ends[2] = {0.0, 0.0};
        for (int e = 0; e < 2; ++e) {
          const std::array<double, 3>& b = e == 0 ? at0 : at1;
          ends[e] = b[0] * hvap(r.y, r.t) + b[1] * hliq(r.x1, r.t) + b[2] * hliq(r.x2, r.t);
        }
        const double target = ends[0] + frac * (ends[1] - ends[0]);
        for (const Request& q : {Request{true, 3, 340.0}, Request{true, 3, 390.0}, Request{false, 3, 340.0},
                                 Request{false, 3, 390.0}, Request{true, 2, 0.9 * p}}) {
          SCOPED_TRACE(testing::Message() << (q.vflash ? "VFLASH" : "UFLSH") << " type " << q.type << " at " << p
                                          << " kPa, water " << zw << ", T3 " << r.t << ", " << frac
                                          << " of the jump, from " << q.start);
          const Answer a = ask(q, r.t, p, target, z);
          const std::array<int, 3> order = threephases(r, p, z, a, q.vflash ? -203 : 0, target);
          if (order[0] < 0) continue;
          // The reference's amounts (single precision) and the phase
          // enthalpies as the set defines them.
          const double hs[3] = {hvap(r.y, a.t), hliq(r.x1, a.t), hliq(r.x2, a.t)};
          for (int k = 0; k < 3; ++k) {
            const int at = order[static_cast<std::size_t>(k)];
            EXPECT_NEAR(a.f[at], want[static_cast<std::size_t>(k)], 2e-5) << k;
            EXPECT_NEAR(a.v[at], hs[k], 1e-6 * std::fabs(hs[k])) << k;
          }
        }
      }
    }
}

// The entropy at 25, 50 and 75 % between the two liquids just below T3 and
// the vapour with the aqueous liquid just above it (the set's own phase
// entropies, whose model the test does not write out): VFLASH type 9 at p
// and type 8 at T3 answer the three-phase state with amounts that meet the
// entropy by the phases' own entropies.
TEST_F(ThreePhaseTemperature, EntropyBetweenTheLiquidsAndTheVapourAnswersThreePhases) {
  open("WBNRTL-S");
  for (const double p : {50.0, 101.325, 200.0})
    for (const double zw : kFeeds) {
      const ThreePhase r = threephase(p);
      const Vec z{zw, 1.0 - zw};
      double ends[2];
      for (int e = 0; e < 2; ++e) {
        vfltest::VfIn in;
        in.id = "FEED", in.t = r.t + (e == 0 ? -0.01 : 0.02), in.p = p, in.z = z;
        const vfltest::Vf o = vfltest::vflash(in);
        ASSERT_EQ(o.ierr, 0);
        ASSERT_EQ(o.f[0] > 0.0, e == 1);  // two liquids, then the vapour and one liquid
        ends[e] = o.f[0] * o.s[0] + o.f[1] * o.s[1] + o.f[2] * o.s[2];
      }
      for (const double frac : {0.25, 0.5, 0.75})
        for (const Request& q : {Request{true, 9, 340.0}, Request{true, 9, 390.0}, Request{true, 8, 0.9 * p}}) {
          SCOPED_TRACE(testing::Message() << "VFLASH type " << q.type << " at " << p << " kPa, water " << zw
                                          << ", T3 " << r.t << ", " << frac << " of the jump, from " << q.start);
          const double target = ends[0] + frac * (ends[1] - ends[0]);
          threephases(r, p, z, ask(q, r.t, p, target, z), 0, target);
        }
    }
}

// Cold binaries whose liquid splits under Peng-Robinson with the equation
// as the liquid-liquid method (set 4): methane / hydrogen sulfide 0.3/0.7
// at 1,946.81 kPa (three-phase point near 167.05 K) and nitrogen / propane
// 0.5/0.5 at 637.68 kPa (near 97.25 K). UFLSH type 3 with the enthalpy at
// 25, 30, 50 and 75 % between the two liquids below the point and the
// vapour with a liquid above it, from starts below and above (for
// nitrogen / propane also from 90 K, well below): three phases at
// one T, equal fugacities on the published cubic written out in
// cubicpoint.h (the vapour's composition from the answer itself), the
// balance and the enthalpy met by the phases' own enthalpies.
TEST_F(ThreePhaseTemperature, CubicBinaryEnthalpyAtTheThreePhasePointAnswersThreePhases) {
  struct Row {
    const eostest::System* s;
    double z0, p, tll, tvl;
    std::vector<double> starts;
  };
  const Row rows[] = {{&llbinaries::kC1H2s, 0.3, 1946.81, 167.0, 167.1, {160.0, 175.0}},
                      {&llbinaries::kN2C3, 0.5, 637.68, 97.0, 98.0, {90.0, 95.0, 105.0}}};
  for (const Row& r : rows) {
    open(r.s->name);
    const Vec z{r.z0, 1.0 - r.z0};
    const cubicpoint::Cubic eq = cubicpoint::binary(*r.s, true);
    // The ends: two liquids below the point, a vapour and one liquid above.
    double ends[2];
    for (int e = 0; e < 2; ++e) {
      const Answer a = ask(Request{false, 1, e == 0 ? r.tll : r.tvl, 4}, 0.0, r.p, 0.0, z);
      ASSERT_EQ(a.status, 0);
      ASSERT_EQ(a.f[0] > 0.0, e == 1) << e;
      ASSERT_TRUE(a.f[1] > 0.0 && a.f[2] > 0.0 ? e == 0 : e == 1) << e;
      ends[e] = a.f[0] * a.v[0] + a.f[1] * a.v[1] + a.f[2] * a.v[2];
    }
    for (const double frac : {0.25, 0.3, 0.5, 0.75})
      for (const double start : r.starts) {
        SCOPED_TRACE(testing::Message() << r.s->name << " at " << r.p << " kPa, " << frac << " of the jump, from "
                                        << start);
        const double target = ends[0] + frac * (ends[1] - ends[0]);
        const Answer a = ask(Request{false, 3, start, 4}, 0.0, r.p, target, z);
        ASSERT_EQ(a.status, 0);
        EXPECT_GT(a.t, r.tll);
        EXPECT_LT(a.t, r.tvl);
        double sum = 0.0, total = 0.0;
        for (int k = 0; k < 3; ++k) {
          EXPECT_GT(a.f[k], 0.0) << k;
          sum += a.f[k];
          total += a.f[k] * a.v[k];
        }
        EXPECT_NEAR(sum, 1.0, 1e-6);
        for (int i = 0; i < 2; ++i)
          EXPECT_NEAR(a.f[0] * a.c[0][i] + a.f[1] * a.c[1][i] + a.f[2] * a.c[2][i], z[i], 1e-6) << i;
        EXPECT_NEAR(total, target, 1e-5 * std::fabs(target));
        if (!(a.f[0] > 0.0 && a.f[1] > 0.0 && a.f[2] > 0.0)) continue;
        // Compositions through the single-precision vectors.
        EXPECT_LE(eq.lnfgap(a.c[0], a.c[1], a.t, r.p), 1e-4);
        EXPECT_LE(eq.lnfgap(a.c[0], a.c[2], a.t, r.p), 1e-4);
      }
  }
}

}  // namespace
