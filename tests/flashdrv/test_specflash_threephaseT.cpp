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

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "binary3p.h"
#include "cubicpoint.h"
#include "llbinaries.h"
#include "nrtlbinary.h"
#include "propmethods/phaseentropy.h"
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

// Enthalpies (kJ/kmol) as a set defines them, each ideal gas 0 at
// 298.15 K. Ideal gas: Cp/R = a0 + a1 T + ... + a4 T^4. Liquid: the
// integral of the liquid Cp, C1 + C2 T + ... + C5 T^4 (J/(kmol K)), from
// the set's constant, plus the NRTL excess enthalpy.
struct Heats {
  const nrtlbinary::Binary& b;
  double cpig[2][5], cpl[2][5], hl0[2];  // hl0 in J/kmol

  double hig(int i, double t) const {
    double h = 0.0;
    for (int k = 0; k < 5; ++k) h += cpig[i][k] * (std::pow(t, k + 1) - std::pow(298.15, k + 1)) / (k + 1);
    return nrtlbinary::kR * h;
  }
  double hvap(const Vec& y, double t) const { return y[0] * hig(0, t) + y[1] * hig(1, t); }
  double hliq(const Vec& x, double t) const {
    double h = b.hexcess(x, t);
    for (int i = 0; i < 2; ++i) {
      double hi = hl0[i];
      for (int k = 0; k < 5; ++k) hi += cpl[i][k] * std::pow(t, k + 1) / (k + 1);
      h += x[i] * 1e-3 * hi;
    }
    return h;
  }
};

// Water / 1-butanol: ideal gas of Poling, Prausnitz, O'Connell, 5th ed.,
// App. A; liquid Cp of Perry's Table 2-153, the constant tying H_L(Tb) to
// H_ig(Tb) - dHvap(Tb) of the CRC Handbook.
const Heats kWbHeats{kWb,
                     {{4.395, -4.186e-3, 1.405e-5, -1.564e-8, 0.632e-11}, {4.467, 16.395e-3, 6.687e-5, -9.21e-8, 3.437e-11}},
                     {{276370.0, -2090.1, 8.125, -0.014116, 9.3701e-6}, {191200.0, -730.4, 2.2998, 0.0, 0.0}},
                     {-81585344.71796581, -96625015.59239992}};

// The three-phase state of binary b at p (kPa): T3 and the fractions of
// the first component of the liquid poorer in it (x1), of the other liquid
// (x2) and of the vapour (binary3p.h, from T between t0 and t1 and the
// liquids xa and xb).
struct ThreePhase {
  double t = 0.0;
  Vec x1, x2, y;
};

ThreePhase threephase(const nrtlbinary::Binary& b, double p, double t0, double t1, double xa, double xb) {
  const binary3p::Point q =
      binary3p::threephase([&](const Vec& x, double t) { return b.lnfliq(x, t); }, p, t0, t1, xa, xb);
  return {q.t, binary3p::pair(q.xa), binary3p::pair(q.xb), binary3p::pair(q.y)};
}

ThreePhase threephase(double p) { return threephase(kWb, p, 360.0, 370.0, 0.55, 0.98); }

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

// The identities of a three-phase answer at r of binary b (p kPa) with the
// status expected: T3 and p (the exports carry T and P in single
// precision), the reference's vapour and liquids (told apart by their
// first component's fractions) with equal fugacities by the equations
// written out, amounts in [0, 1] that meet the balance, and the target met (within
// the flash's tolerance, 1e-5 of it) by the phases' own values. Returns
// the answer's phases in that order (-1 where the answer has no three
// phases).
std::array<int, 3> threephases(const nrtlbinary::Binary& b, const ThreePhase& r, double p, const Vec& z,
                               const Answer& a, int status, double target) {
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
  const Vec f1 = b.lnfliq(a.c[1], a.t), f2 = b.lnfliq(a.c[2], a.t);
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
    std::ifstream mk(builtdb::source("tests/flashdrv/data/mkwnrtl.json"));
    d = eostest::json::parse(mk);
    dbs["MKWNRTL"] = builtdb::write(d.dump(), (dir / "mkwnrtl").string());
    for (const char* k : {"10", "11"}) {
      d["method_sets"][0]["codes"][k] = 1;
      d["method_sets"][0]["options"][k] = 3;
    }
    dbs["MKWNRTL-S"] = builtdb::write(d.dump(), (dir / "mkwnrtls").string());
    std::ifstream ea(builtdb::source("tests/flashdrv/data/eawnrtl.json"));
    dbs["EAWNRTL"] = builtdb::write(eostest::json::parse(ea).dump(), (dir / "eawnrtl").string());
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

// The feed's amounts of the vapour and the liquids x1 and x2 at frac of
// the jump at T3, by the balance of the first component: of the three
// phases in the order of that component's fractions, between the feed on
// the outer two (0; the two liquids where the vapour lies between them) and
// on the middle one with the outer one on the feed's side (1).
std::array<double, 3> amounts(const ThreePhase& r, double z0, double frac) {
  const double w[3] = {r.y[0], r.x1[0], r.x2[0]};
  std::array<int, 3> k{0, 1, 2};
  std::sort(k.begin(), k.end(), [&](int p, int q) { return w[p] < w[q]; });
  EXPECT_TRUE(z0 > w[k[0]] && z0 < w[k[2]]) << z0;
  const int side = z0 < w[k[1]] ? k[0] : k[2];
  std::array<double, 3> b{};
  const double outer = (z0 - w[k[2]]) / (w[k[0]] - w[k[2]]), inner = (z0 - w[side]) / (w[k[1]] - w[side]);
  b[static_cast<std::size_t>(k[0])] += (1.0 - frac) * outer;
  b[static_cast<std::size_t>(k[2])] += (1.0 - frac) * (1.0 - outer);
  b[static_cast<std::size_t>(k[1])] += frac * inner;
  b[static_cast<std::size_t>(side)] += frac * (1.0 - inner);
  return b;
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
          ends[e] = b[0] * kWbHeats.hvap(r.y, r.t) + b[1] * kWbHeats.hliq(r.x1, r.t) + b[2] * kWbHeats.hliq(r.x2, r.t);
        }
        const double target = ends[0] + frac * (ends[1] - ends[0]);
        for (const Request& q : {Request{true, 3, 340.0}, Request{true, 3, 390.0}, Request{false, 3, 340.0},
                                 Request{false, 3, 390.0}, Request{true, 2, 0.9 * p}}) {
          SCOPED_TRACE(testing::Message() << (q.vflash ? "VFLASH" : "UFLSH") << " type " << q.type << " at " << p
                                          << " kPa, water " << zw << ", T3 " << r.t << ", " << frac
                                          << " of the jump, from " << q.start);
          const Answer a = ask(q, r.t, p, target, z);
          const std::array<int, 3> order = threephases(kWb, r, p, z, a, q.vflash ? -203 : 0, target);
          if (order[0] < 0) continue;
          // The reference's amounts (single precision) and the phase
          // enthalpies as the set defines them.
          const double hs[3] = {kWbHeats.hvap(r.y, a.t), kWbHeats.hliq(r.x1, a.t), kWbHeats.hliq(r.x2, a.t)};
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
          threephases(kWb, r, p, z, ask(q, r.t, p, target, z), 0, target);
        }
    }
}

// 2-butanone (1) / water (2) under NRTL with its liquid-liquid method
// (data/mkwnrtl.json): A12 = 674.4614, A21 = 1809.8868 cal/mol, alpha
// 0.3536 (DECHEMA VLE Data Collection I/1a, p. 279); vapour pressures of
// Perry's Handbook, 8th ed., Table 2-8; the vapour ideal. Below some 60 kPa
// its vapour at the three-phase point lies beyond both liquids, on the
// organic liquid's side (at 50 kPa: 327.7076 K, 0.7017 ketone beside
// 0.6975 and 0.0489): the organic liquid lies between the other two.
const nrtlbinary::Binary kMk{{{0.0, 674.4614}, {1809.8868, 0.0}},
                             0.3536,
                             {{72.698, -6143.6, -7.5779, 5.6476e-06, 2}, {73.649, -7258.2, -7.3037, 4.1653e-06, 2}}};
// Its enthalpies as the set's correlations define them (water's as in
// kWbHeats).
const Heats kMkHeats{kMk,
                     {{4.431946201854069, 0.026805888141026712, 0.0, 0.0, 0.0}, {4.395, -4.186e-3, 1.405e-5, -1.564e-8, 0.632e-11}},
                     {{66321.11861137906, 310.51108968177408, 0.0, 0.0, 0.0}, {276370.0, -2090.1, 8.125, -0.014116, 9.3701e-6}},
                     {-68040620.36299449, -81585344.71796581}};

// The enthalpy at 10, 50 and 90 % of the jump at r (p kPa) of ketone feeds
// z0: through VFLASH and UFLSH type 3 from starts below and above T3 and
// VFLASH type 2 at T3 from a pressure below, the three phases at T3 with
// the reference's amounts and phase enthalpies. The entropy likewise (the
// set's phase entropies of the reference's phases at T3) through VFLASH
// type 9.
// open: opens a set by name.
void ketonejump(const std::function<void(const std::string&)>& open, const ThreePhase& r, double p,
                const std::vector<double>& feeds) {
  for (const bool entropy : {false, true}) {
    open(entropy ? "MKWNRTL-S" : "MKWNRTL");
    const auto value = [&](const Vec& c, bool vapour) {
      if (!entropy) return vapour ? kMkHeats.hvap(c, r.t) : kMkHeats.hliq(c, r.t);
      double sv = 0.0, ds = 0.0, zf = vapour ? 1.0 : 0.0;
      int32_t st = 0;
      if (vapour) propmethods::VAPENTROPY(2, r.t, p, c, sv, ds, zf, 0, 0, st);
      else propmethods::LIQENTROPY(2, r.t, p, c, sv, ds, zf, 0, 0, std::vector<int32_t>{0, 0}, st);
      EXPECT_EQ(st, 0);
      return 1000.0 * sv;
    };
    const double v[3] = {value(r.y, true), value(r.x1, false), value(r.x2, false)};
    for (const double z0 : feeds) {
      const Vec z{z0, 1.0 - z0};
      for (const double frac : {0.1, 0.5, 0.9}) {
        const std::array<double, 3> at0 = amounts(r, z0, 0.0), at1 = amounts(r, z0, 1.0), want = amounts(r, z0, frac);
        double ends[2] = {0.0, 0.0};
        for (int k = 0; k < 3; ++k) ends[0] += at0[k] * v[k], ends[1] += at1[k] * v[k];
        const double target = ends[0] + frac * (ends[1] - ends[0]);
        const std::vector<Request> requests =
            entropy ? std::vector<Request>{{true, 9, r.t - 15.0}, {true, 9, r.t + 20.0}}
                    : std::vector<Request>{{true, 3, r.t - 15.0}, {true, 3, r.t + 20.0}, {false, 3, r.t - 15.0},
                                           {false, 3, r.t + 20.0}, {true, 2, 0.9 * p}};
        for (const Request& q : requests) {
          SCOPED_TRACE(testing::Message() << (q.vflash ? "VFLASH" : "UFLSH") << " type " << q.type << " at " << p
                                          << " kPa, ketone " << z0 << ", " << frac << " of the jump, from "
                                          << q.start);
          const Answer a = ask(q, r.t, p, target, z);
          const std::array<int, 3> order = threephases(kMk, r, p, z, a, q.vflash && !entropy ? -203 : 0, target);
          if (order[0] < 0) continue;
          const double hs[3] = {kMkHeats.hvap(r.y, a.t), kMkHeats.hliq(r.x1, a.t), kMkHeats.hliq(r.x2, a.t)};
          for (int k = 0; k < 3; ++k) {
            const int at = order[static_cast<std::size_t>(k)];
            EXPECT_NEAR(a.f[at], want[static_cast<std::size_t>(k)], 2e-5) << k;
            if (!entropy) {
              EXPECT_NEAR(a.v[at], hs[k], 1e-6 * std::fabs(hs[k])) << k;
            }
          }
        }
      }
    }
  }
}

// At 50 kPa ketone feeds between the liquids (0.3, 0.65), where below T3
// the two liquids form and above it the vapour beside the aqueous liquid,
// and between the organic liquid and the vapour (halfway), where below T3
// the vapour forms beside the organic liquid and above it beside the
// aqueous one.
TEST_F(ThreePhaseTemperature, VapourBeyondBothLiquidsAnswersThreePhases) {
  const double p = 50.0;
  const ThreePhase r = threephase(kMk, p, 320.0, 330.0, 0.05, 0.7);
  ASSERT_NEAR(r.t, 327.7076, 1e-4);
  ASSERT_GT(r.y[0], r.x2[0]);
  ketonejump([this](const std::string& n) { open(n); }, r, p, {0.3, 0.65, 0.5 * (r.x2[0] + r.y[0])});
}

// At 150 and 200 kPa the vapour lies between the liquids, within some
// 0.015 of the organic one (at 200 kPa: 366.6382 K, 0.6199 ketone beside
// 0.6368 and 0.0818). Feeds at 75 and 95 % of the way from the vapour to
// the organic liquid, where below T3 the two liquids form and above it the
// vapour beside the organic liquid, pass their dew point within a tenth of
// a kelvin above T3, where the vapour beside that liquid has moved more
// than 0.01 from the point's.
TEST_F(ThreePhaseTemperature, FeedsBetweenTheVapourAndTheNearOrganicLiquidAnswerThreePhases) {
  for (const double p : {150.0, 200.0}) {
    const ThreePhase r = threephase(kMk, p, 350.0, 370.0, 0.05, 0.7);
    ASSERT_LT(r.y[0], r.x2[0]);
    ASSERT_LT(r.x2[0] - r.y[0], 0.02);
    const auto at = [&](double s) { return r.y[0] + s * (r.x2[0] - r.y[0]); };
    ketonejump([this](const std::string& n) { open(n); }, r, p, {at(0.75), at(0.95)});
  }
}

// The identities of answer a at p beside the jump at r, by the equations
// of heats written out: the vapour and one liquid, on the organic
// liquid's side of the liquids' midpoint (organic) or on the other,
// equal fugacities, no trial phase below their plane, the balance and the
// target met by the set's enthalpies at the answer's T.
void besidejump(const Heats& heats, const ThreePhase& r, double p, const Vec& z, const Answer& a, double target,
                bool organic) {
  const binary3p::LnF f = [&heats](const Vec& x, double t) { return heats.b.lnfliq(x, t); };
  EXPECT_NEAR(a.p, p, 1e-5 * p);
  const int liq = a.f[1] > 0.0 ? 1 : 2;
  ASSERT_GT(a.f[0], 0.0);
  ASSERT_GT(a.f[liq], 0.0);
  EXPECT_EQ(a.f[3 - liq], 0.0);
  EXPECT_NEAR(a.f[0] + a.f[liq], 1.0, 1e-6);
  EXPECT_EQ(a.c[liq][0] > 0.5 * (r.x1[0] + r.x2[0]), organic);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(a.f[0] * a.c[0][i] + a.f[liq] * a.c[liq][i], z[i], 1e-6) << i;
  const Vec fv{std::log(a.c[0][0] * p), std::log(a.c[0][1] * p)}, fl = heats.b.lnfliq(a.c[liq], a.t);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(fl[i], fv[i], 1e-4) << i;
  EXPECT_GE(binary3p::mintpd(f, fv, a.t, p), -1e-4);
  // The target within the flash's tolerance on a two-phase state: 2e-5
  // of it, at least of 50 times the vapour's heat capacity.
  const double h = a.f[0] * heats.hvap(a.c[0], a.t) + a.f[liq] * heats.hliq(a.c[liq], a.t);
  const double cp = heats.hvap(a.c[0], a.t + 1.0) - heats.hvap(a.c[0], a.t);
  EXPECT_NEAR(h, target, 2e-5 * std::max(std::fabs(target), 50.0 * cp));
}

// Enthalpy targets 5 % of the jump beyond its end on the vapour's side at
// 101.325, 150 and 200 kPa, for ketone feeds at 5, 75 and 95 % of the way
// from the vapour to the organic liquid: the vapour beside the organic
// liquid just above T3 (within 0.01 K; the feed at 5 % lies within a
// thousandth of a kelvin of its dew point there, below which the answer
// lies), found by VFLASH and UFLSH type 3 from starts below and above T3. The answer's two phases by the equations
// written out: equal fugacities, no trial phase below their plane, the
// balance and the target met by the set's enthalpies at the answer's T.
TEST_F(ThreePhaseTemperature, TargetsJustBeyondTheJumpAnswerTheVapourBesideTheOrganicLiquid) {
  open("MKWNRTL");
  for (const double p : {101.325, 150.0, 200.0}) {
    const ThreePhase r = threephase(kMk, p, 340.0, 370.0, 0.05, 0.7);
    for (const double s : {0.05, 0.75, 0.95}) {
      const double z0 = r.y[0] + s * (r.x2[0] - r.y[0]);
      const Vec z{z0, 1.0 - z0};
      const std::array<double, 3> at0 = amounts(r, z0, 0.0), at1 = amounts(r, z0, 1.0);
      const double v[3] = {kMkHeats.hvap(r.y, r.t), kMkHeats.hliq(r.x1, r.t), kMkHeats.hliq(r.x2, r.t)};
      double ends[2] = {0.0, 0.0};
      for (int k = 0; k < 3; ++k) ends[0] += at0[k] * v[k], ends[1] += at1[k] * v[k];
      const double target = ends[1] + 0.05 * (ends[1] - ends[0]);
      for (const Request& q : {Request{true, 3, r.t - 15.0}, Request{true, 3, r.t + 20.0},
                               Request{false, 3, r.t - 15.0}, Request{false, 3, r.t + 20.0}}) {
        SCOPED_TRACE(testing::Message() << (q.vflash ? "VFLASH" : "UFLSH") << " at " << p << " kPa, ketone " << z0
                                        << ", T3 " << r.t << ", from " << q.start);
        const Answer a = ask(q, r.t, p, target, z);
        ASSERT_EQ(a.status, q.vflash ? -203 : 0);
        EXPECT_GT(a.t, r.t - 1e-4);
        EXPECT_LT(a.t, r.t + 1e-2);
        besidejump(kMkHeats, r, p, z, a, target, true);
      }
    }
  }
}

// Ethyl acetate (1) / water (2) under NRTL with its liquid-liquid method
// (data/eawnrtl.json): A12 = 1285.9880, A21 = 1606.0820 cal/mol, alpha
// 0.4393 (DECHEMA VLE Data Collection I/1a, p. 304); vapour pressures of
// Perry's Handbook, 8th ed., Table 2-8; the vapour ideal. Its enthalpies as
// the set's correlations define them: the ideal gas of Poling, Prausnitz,
// O'Connell, 5th ed., App. A, the liquid Cp of Perry's Table 2-153 (water's
// as in kWbHeats).
const nrtlbinary::Binary kEa{{{0.0, 1285.9880}, {1606.0820, 0.0}},
                             0.4393,
                             {{66.824, -6227.6, -6.41, 1.7914e-17, 6}, {73.649, -7258.2, -7.3037, 4.1653e-06, 2}}};
const Heats kEaHeats{kEa,
                     {{10.228, -14.948e-3, 13.033e-5, -15.736e-8, 5.999e-11}, {4.395, -4.186e-3, 1.405e-5, -1.564e-8, 0.632e-11}},
                     {{226230.0, -624.8, 1.472, 0.0, 0.0}, {276370.0, -2090.1, 8.125, -0.014116, 9.3701e-6}},
                     {-87705370.49414156, -81585344.71796581}};

// The feed (0.2314, 0.7686) at 200 kPa, whose jump at T3 (363.7523 K,
// liquids 0.2214 and 0.3971 ester, vapour 0.6663) runs from -34,554 to
// -33,795 kJ/kmol: targets of -33,761 and -33,740 kJ/kmol lie just beyond
// it, the vapour beside the aqueous liquid some 5e-4 and 9e-4 K above T3,
// where isothermal flashes fix the vapour fraction only to some 6e-4 (the
// liquid lies near the liquids' critical solution point) and so the
// enthalpy to some 20 kJ/kmol. VFLASH and UFLSH type 3 from a missing
// start (the flash's estimate, 371 K) and from starts below and above:
// that state at the T where the set's enthalpies (written out) meet the
// target, within 5e-5 K (the target's tolerance moves it by some 1e-5 K;
// UFLSH carries T in single precision), and the identities of
// besidejump.
TEST_F(ThreePhaseTemperature, EthylAcetateJustBeyondTheJumpAnswersTheVapourBesideTheAqueousLiquid) {
  open("EAWNRTL");
  const double p = 200.0, z0 = 0.2314;
  const Vec z{z0, 1.0 - z0};
  const ThreePhase r = threephase(kEa, p, 360.0, 366.0, 0.02, 0.5);
  // The vapour beside the aqueous liquid at t: the liquid at its bubble
  // point (bisection on its ester fraction below the point's), the feed's
  // enthalpy on the two.
  const auto above = [&](double t) {
    double lo = 0.5 * r.x1[0], hi = r.x1[0];
    const auto excess = [&](double x0) {
      const Vec f = kEa.lnfliq(binary3p::pair(x0), t);
      return std::exp(f[0]) + std::exp(f[1]) - p;
    };
    for (int k = 0; k < 100; ++k) ((excess(0.5 * (lo + hi)) > 0.0) == (excess(lo) > 0.0) ? lo : hi) = 0.5 * (lo + hi);
    const Vec x = binary3p::pair(lo), y = binary3p::pair(std::exp(kEa.lnfliq(x, t)[0]) / p);
    const double v = (z0 - x[0]) / (y[0] - x[0]);
    return v * kEaHeats.hvap(y, t) + (1.0 - v) * kEaHeats.hliq(x, t);
  };
  const std::array<double, 3> at1 = amounts(r, z0, 1.0);
  const double top = at1[0] * kEaHeats.hvap(r.y, r.t) + at1[1] * kEaHeats.hliq(r.x1, r.t) +
                     at1[2] * kEaHeats.hliq(r.x2, r.t);
  for (const double target : {-33761.0, -33740.0}) {
    ASSERT_GT(target, top);
    double lo = r.t, hi = r.t + 0.01;
    for (int k = 0; k < 60; ++k) (above(0.5 * (lo + hi)) < target ? lo : hi) = 0.5 * (lo + hi);
    for (const Request& q : {Request{true, 3, -1.5e35}, Request{false, 3, -1.5e35}, Request{true, 3, 340.0},
                             Request{false, 3, 340.0}, Request{true, 3, 370.0}, Request{false, 3, 400.0}}) {
      SCOPED_TRACE(testing::Message() << (q.vflash ? "VFLASH" : "UFLSH") << " to " << target << " kJ/kmol, from "
                                      << q.start);
      const Answer a = ask(q, r.t, p, target, z);
      ASSERT_EQ(a.status, q.vflash ? -203 : 0);
      EXPECT_NEAR(a.t, lo, 5e-5);
      besidejump(kEaHeats, r, p, z, a, target, false);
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

// The bubble temperature of a feed between the two liquids is the
// three-phase temperature, where the residual of the fixed-fraction search
// jumps: below T3 the two liquids' bubble-point residual tends to 0, above
// it a vapour forms with a finite fraction. Water/1-butanol 0.9/0.1 at
// 27.021 kPa and 2-butanone/water 0.3/0.7 at 134.478 kPa, through VFLASH
// from a missing start and starts above T3 and UFLSH from a start above T3:
// T3 within the search's relative tolerance of 1e-5, no vapour, the
// reference's two liquids (their equal fugacities and the bubble condition,
// the sum of their partial pressures over p, by the equations written out,
// within 1e-4) and the balance.
TEST_F(ThreePhaseTemperature, BubbleTemperatureInsideTheGapIsTheThreePhaseTemperature) {
  struct Row {
    const char* set;
    const nrtlbinary::Binary& b;
    double p, z0, t0, t1, xa, xb;
  };
  const Row rows[] = {{"WBNRTL-S", kWb, 27.021335032035413, 0.9, 330.0, 340.0, 0.55, 0.98},
                      {"MKWNRTL-S", kMk, 134.47754452315962, 0.3, 345.0, 365.0, 0.05, 0.7}};
  for (const Row& w : rows) {
    open(w.set);
    const ThreePhase r = threephase(w.b, w.p, w.t0, w.t1, w.xa, w.xb);
    const Vec z{w.z0, 1.0 - w.z0};
    for (const Request& q : {Request{true, 7, -1.5e35}, Request{true, 7, r.t + 10.0}, Request{false, 7, r.t + 30.0}}) {
      SCOPED_TRACE(testing::Message() << w.set << " " << (q.vflash ? "VFLASH" : "UFLSH") << " from " << q.start
                                      << ", T3 " << r.t);
      const Answer a = ask(q, 0.0, w.p, 0.0, z);
      ASSERT_EQ(a.status, 0);
      EXPECT_NEAR(a.t, r.t, 1e-5 * r.t);
      EXPECT_EQ(a.f[0], 0.0);
      ASSERT_GT(a.f[1], 0.0);
      ASSERT_GT(a.f[2], 0.0);
      EXPECT_NEAR(a.f[1] + a.f[2], 1.0, 1e-6);
      for (int i = 0; i < 2; ++i) EXPECT_NEAR(a.f[1] * a.c[1][i] + a.f[2] * a.c[2][i], z[i], 1e-6) << i;
      const int o = a.c[1][0] < a.c[2][0] ? 1 : 2;
      const Vec &x1 = a.c[o], &x2 = a.c[3 - o];
      for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(x1[i], r.x1[i], 1e-4) << i;
        EXPECT_NEAR(x2[i], r.x2[i], 1e-4) << i;
      }
      const Vec f1 = w.b.lnfliq(x1, a.t), f2 = w.b.lnfliq(x2, a.t);
      for (int i = 0; i < 2; ++i) EXPECT_NEAR(f1[i], f2[i], 1e-4) << i;
      EXPECT_NEAR(std::log((std::exp(f1[0]) + std::exp(f1[1])) / w.p), 0.0, 1e-4);
    }
  }
}

}  // namespace
