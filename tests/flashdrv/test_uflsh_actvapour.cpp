// Vapour answers of the T-P flash (UFLSH type 1) under UNIQUAC sets of
// water, ethanol and benzene where water is a plain component: a feed whose
// water-rich liquid lies below the vapour's tangent plane must be answered
// as a vapour-liquid split, or fail where no such split is stable; checked
// here against the model written out
// (UNIQUAC ln gamma with the published parameters of waterbenzene.h, vapour
// pressures by their DIPPR eq. 101 form, an ideal vapour): equal fugacities
// x gamma Psat = y P of every component, component balances and no liquid
// trial below the split vapour's tangent plane. A stable vapour stays vapour.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "binary3p.h"
#include "uflfixture.h"
#include "vflfixture.h"
#include "webuniquac.h"

namespace {

using namespace webtest;

class ActVapour : public Databases {};

// The lowest modified tangent-plane distance 1 - sum W of liquid trials
// against the ideal vapour y at P: W_i = y_i P / (gamma_i(w) Psat_i), by
// successive substitution (500 passes) from nearly pure starts.
double liquidtpd(bool ternary, const Vec& y, double t, double p) {
  const std::size_t n = y.size();
  double best = 1e30;
  for (std::size_t key = 0; key < n; ++key) {
    Vec w(n, 0.02 / static_cast<double>(n - 1));
    w[key] = 0.98;
    double tm = 0.0;
    for (int pass = 0; pass < 500; ++pass) {
      const Vec f = lnfliq(ternary, w, t);
      double sum = 0.0;
      Vec big(n);
      for (std::size_t i = 0; i < n; ++i) sum += big[i] = w[i] * y[i] * p / std::exp(f[i]);
      tm = 1.0 - sum;
      for (std::size_t i = 0; i < n; ++i) w[i] = big[i] / sum;
    }
    best = std::min(best, tm);
  }
  return best;
}

// 0.02 to 0.67 below the vapour's tangent plane. An answer with status 0
// must now be a split with equal fugacities and a stable vapour. The
// ternary splits; the binary feeds lie at or past the pressure where water,
// benzene and vapour coexist (at 300 K about Psat water + Psat benzene =
// 3.5 + 13.8 kPa), where no vapour-liquid split is stable and a set
// without the liquid-liquid method reports a failure.
TEST_F(ActVapour, VapourWithAWaterRichLiquidSplitsOrFails) {
  struct Case {
    bool ternary;
    int32_t set;
    Vec z;
    double t, p;
    bool splits;
  };
  const Case cases[] = {
      {false, 1, {0.3, 0.7}, 300.0, 17.332, false},      {false, 1, {0.3, 0.7}, 300.0, 19.644, false},
      {false, 1, {0.3, 0.7}, 342.16, 101.325, false},    {false, 1, {0.3, 0.7}, 340.0, 94.258, false},
      {true, 1, {0.3, 0.2, 0.5}, 370.0, 271.004, true},  {true, 1, {0.3, 0.2, 0.5}, 370.0, 262.996, true},
  };
  for (const Case& c : cases) {
    const std::string at = (c.ternary ? "ternary " : "binary ") + std::to_string(c.t) + " K " +
                           std::to_string(c.p) + " kPa";
    open(c.ternary);
    const std::size_t n = c.z.size();
    const ufltest::Vector f = ufltest::feed(1.0, c.t, c.p, c.z);
    const Vec z = fractions(f, n);
    ASSERT_LT(liquidtpd(c.ternary, z, c.t, c.p), -0.01) << at;  // the feed's vapour is unstable
    const ufltest::Products o = ufltest::flash(f, 1, c.set);
    const double v = ufltest::fromset5(o.vap[0], 31), l = ufltest::fromset5(o.liq[0], 31),
                 w = ufltest::fromset5(o.wat[0], 31);
    if (!c.splits && o.status != 0) continue;
    if (o.status != 0 || !(v > 1e-4 && l > 1e-4)) {
      ADD_FAILURE() << at << " status " << o.status << " vapour " << v << " liquid " << l;
      continue;
    }
    EXPECT_EQ(w, 0.0) << at;
    EXPECT_NEAR(v + l, 1.0, 1e-5) << at;  // single-precision vectors
    const Vec y = fractions(o.vap, n), x = fractions(o.liq, n);
    const Vec fl = lnfliq(c.ternary, x, c.t);
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_NEAR(v * y[i] + l * x[i], z[i], 1e-5) << at << " balance " << i;
      EXPECT_NEAR(fl[i], std::log(y[i] * c.p), 1e-4) << at << " fugacity " << i;
    }
    EXPECT_GT(liquidtpd(c.ternary, y, c.t, c.p), -1e-4) << at;
  }
}

// Water/benzene (0.02, 0.98) at 400 K and 101.325 kPa, above both dew points
// (Psat 245 and 352 kPa), and at 300 K and 13.5 kPa, 0.96 of benzene's dew
// pressure there: no liquid trial lies below the plane; both stay vapour.
TEST_F(ActVapour, StableVapourStaysVapour) {
  open(false);
  const double points[2][2] = {{400.0, 101.325}, {300.0, 13.5}};
  for (const auto& tp : points) {
    const std::string at = std::to_string(tp[0]) + " K " + std::to_string(tp[1]) + " kPa";
    const ufltest::Vector f = ufltest::feed(1.0, tp[0], tp[1], {0.02, 0.98});
    ASSERT_GT(liquidtpd(false, fractions(f, 2), tp[0], tp[1]), 0.01) << at;
    const ufltest::Products o = ufltest::flash(f, 1, 1);
    EXPECT_EQ(o.status, 0) << at;
    EXPECT_NEAR(ufltest::fromset5(o.vap[0], 31), 1.0, 1e-6) << at;
    EXPECT_EQ(ufltest::fromset5(o.liq[0], 31), 0.0) << at;
  }
}


// sum_i y_i P / (gamma_i(x) Psat_i) of the vapour y at T and P, the
// incipient liquid x = y P / (gamma Psat) normalised, by successive
// substitution (300 passes): 1 at the dew point, above 1 inside the
// two-phase region.
double dewsum(bool ternary, const Vec& y, double t, double p) {
  Vec x = y;
  double s = 0.0;
  for (int pass = 0; pass < 300; ++pass) {
    const Vec f = lnfliq(ternary, x, t);  // ln(x gamma Psat)
    Vec w(y.size());
    s = 0.0;
    for (std::size_t i = 0; i < y.size(); ++i) s += w[i] = y[i] * p * x[i] / std::exp(f[i]);
    for (std::size_t i = 0; i < y.size(); ++i) x[i] = w[i] / s;
  }
  return s;
}

// The dew pressure at T (P / sum, to 1e-13) or the dew temperature at P
// (bisection of sum - 1 over lo..hi, 80 halvings) of the model written out.
double dewpressure(bool ternary, const Vec& y, double t) {
  double p = 100.0;
  for (int pass = 0; pass < 100; ++pass) {
    const double next = p / dewsum(ternary, y, t, p);
    if (std::fabs(next - p) <= 1e-13 * p) return next;
    p = next;
  }
  return p;
}
double dewtemperature(bool ternary, const Vec& y, double p, double lo, double hi) {
  for (int pass = 0; pass < 80; ++pass) {
    const double mid = 0.5 * (lo + hi);
    (dewsum(ternary, y, mid, p) > 1.0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// A T-P flash at a dew point of the model written out and 1e-6 and 1e-5
// either side of it: a saturated vapour with an incipient liquid 1e-5 below
// its plane, or none. Each failed with status 1 where the vapour's liquid
// trial lay just below the plane (the liquid fraction of the split it
// starts is some 1e-5, its Gibbs energy only 1e-10 below the vapour's, and
// the feed's single-precision fractions, summing to 1 - 2e-8, put the
// vapour's own value 1e-7 too high). The answer is the vapour, or a split
// of equal fugacities with a vapour fraction within 1e-2 of 1 (1e-5 of the
// temperature is some 1e-3 of the way to the bubble point).
TEST_F(ActVapour, DewPointsAnswerAVapourOrAVanishingLiquid) {
  struct Case {
    Vec z;
    double t, p;  // the one given; the other is the dew point's (0)
    double lo, hi;
  };
  const Case cases[] = {
      {{0.3, 0.2, 0.5}, 350.0, 0.0, 0, 0},   {{0.1, 0.8, 0.1}, 300.0, 0.0, 0, 0},
      {{0.6, 0.3, 0.1}, 400.0, 0.0, 0, 0},   {{0.3, 0.2, 0.5}, 0.0, 500.0, 360, 440},
      {{0.1, 0.8, 0.1}, 0.0, 101.325, 330, 380}, {{0.45, 0.1, 0.45}, 0.0, 50.0, 300, 360},
  };
  open(true);
  for (const Case& c : cases) {
    const ufltest::Vector f0 = ufltest::feed(1.0, 300.0, 100.0, c.z);
    const Vec z = fractions(f0, 3);
    const bool byp = c.p == 0.0;
    const double dew = byp ? dewpressure(true, z, c.t) : dewtemperature(true, z, c.p, c.lo, c.hi);
    for (double rel : {-1e-5, -1e-6, 0.0, 1e-6, 1e-5}) {
      // inside the two-phase region: above the dew pressure, below the dew temperature
      const double t = byp ? c.t : dew * (1.0 - rel), p = byp ? dew * (1.0 + rel) : c.p;
      const std::string at = std::to_string(t) + " K " + std::to_string(p) + " kPa, " + std::to_string(rel);
      const ufltest::Products o = ufltest::flash(ufltest::feed(1.0, t, p, c.z), 1, 1);
      if (o.status != 0) {
        ADD_FAILURE() << at << " status " << o.status;
        continue;
      }
      const double v = ufltest::fromset5(o.vap[0], 31), l = ufltest::fromset5(o.liq[0], 31);
      EXPECT_GT(v, 1.0 - 1e-2) << at;
      EXPECT_NEAR(v + l, 1.0, 1e-5) << at;
      const Vec y = fractions(o.vap, 3);
      if (l > 0.0) {
        const Vec x = fractions(o.liq, 3), fl = lnfliq(true, x, t);
        for (std::size_t i = 0; i < 3; ++i) {
          EXPECT_NEAR(v * y[i] + l * x[i], z[i], 1e-5) << at << " balance " << i;
          EXPECT_NEAR(fl[i], std::log(y[i] * p), 1e-4) << at << " fugacity " << i;
        }
      }
      // no liquid further below the answered vapour's plane than the
      // incipient one 1e-5 inside the dew point
      EXPECT_GT(liquidtpd(true, y, t, p), -1e-3) << at;
    }
  }
}


// VFLASH at a vapour fraction between the bubble and dew points (type 12,
// limits from the set's own saturation points): its search flashes at the
// enthalpy of the dew point, where the T-P flash failed, and every such
// request failed with -1001. The answer has the vapour fraction asked, the
// balances and equal fugacities x gamma Psat = y P of the model written out,
// these to 2e-3: the phases are those of the enthalpy-specified flash the
// search ends on, which meet the model only to some 1e-3 in ln f.
TEST_F(ActVapour, VapourFractionSearchReachesTheDewPoint) {
  open(true);
  const Vec z{0.3, 0.2, 0.5};
  for (double vf : {0.01, 0.3, 0.7, 1.0}) {
    vfltest::VfIn in;
    in.id = "F";
    in.type = 12;
    in.t = 350.0;
    in.p = 500.0;
    in.z = z;
    in.vfrac = vf;
    in.iesti = 0;
    const vfltest::Vf o = vfltest::vflash(in);
    const std::string at = "vapour fraction " + std::to_string(vf);
    // The set names no entropy methods: the entropies are not available
    // (-203, both 0) and every other result is filled.
    if (o.ierr != -203) {
      ADD_FAILURE() << at << " status " << o.ierr;
      continue;
    }
    EXPECT_EQ(o.s[0], 0.0) << at;
    EXPECT_EQ(o.s[1], 0.0) << at;
    EXPECT_NEAR(o.f[0], vf, in.tol) << at;
    EXPECT_NEAR(o.p, 500.0, 1e-3) << at;
    const Vec &y = o.c[0], &x = o.c[1];
    const Vec fl = lnfliq(true, x, o.t);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(o.f[0] * y[i] + o.f[1] * x[i], z[i], 1e-5) << at << " balance " << i;
      if (o.f[1] > 0.0) {
        EXPECT_NEAR(fl[i], std::log(y[i] * o.p), 2e-3) << at << " fugacity " << i;
      }
    }
  }
}


// A T-P flash under set 1 (no liquid-liquid method) after one under set 2
// that split two liquids: the two-liquid record the earlier flash left made
// the check of a vapour beside two liquids fail set 1's splits with status 1.
// Each answers as it does in a freshly opened database, a split of equal
// fugacities of the model written out.
TEST_F(ActVapour, SplitAfterATwoLiquidFlashUnderAnotherSet) {
  const Vec z{0.3, 0.2, 0.5};
  const double points[2][2] = {{391.1, 500.0}, {385.0, 500.0}};
  for (const auto& tp : points) {
    const std::string at = std::to_string(tp[0]) + " K " + std::to_string(tp[1]) + " kPa";
    open(true);
    const ufltest::Products fresh = ufltest::flash(ufltest::feed(1.0, tp[0], tp[1], z), 1, 1);
    ASSERT_EQ(fresh.status, 0) << at;
    const ufltest::Products two = ufltest::flash(ufltest::feed(1.0, 300.0, 50.0, z), 6, 2);
    ASSERT_EQ(two.status, 0);
    ASSERT_GT(ufltest::fromset5(two.wat[0], 31), 0.01);  // a second liquid
    const ufltest::Products o = ufltest::flash(ufltest::feed(1.0, tp[0], tp[1], z), 1, 1);
    ASSERT_EQ(o.status, 0) << at;
    EXPECT_EQ(o.vap, fresh.vap) << at;
    EXPECT_EQ(o.liq, fresh.liq) << at;
    const double v = ufltest::fromset5(o.vap[0], 31), l = ufltest::fromset5(o.liq[0], 31);
    ASSERT_GT(l, 0.0) << at;
    const Vec y = fractions(o.vap, 3), x = fractions(o.liq, 3), fl = lnfliq(true, x, tp[0]);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(v * y[i] + l * x[i], z[i], 1e-5) << at << " balance " << i;
      EXPECT_NEAR(fl[i], std::log(y[i] * tp[1]), 1e-4) << at << " fugacity " << i;
    }
  }
}

// The T-P flash under set 2 (the liquid-liquid method the vapour-liquid
// one) at 1 atm, every 0.01 K over the narrow band where these feeds enter
// three phases (about 341.14 K and 341.25 K). Its first three-phase answers
// came back with status 0 with ln f of the three phases 4e-4 to 1e-3 apart
// and vapour fractions far from the equilibrium's (z = 0.35/0.15/0.5 at
// 341.14 K: 0.103 for two phases at 0.807). Each row answers phases with
// equal ln f of every component within 1e-4 (x gamma Psat = y P of the
// model written out) that balance the feed, or fails.
TEST_F(ActVapour, ThreePhaseBandAnswersAnEquilibriumOrFails) {
  open(true);
  const double p = 101.325;
  int answered = 0;
  for (const Vec& z0 : {Vec{0.35, 0.15, 0.5}, Vec{0.5, 0.1, 0.4}}) {
    for (int step = 0; step <= 20; ++step) {
      const ufltest::Vector f = ufltest::feed(1.0, 341.10 + 0.01 * step, p, z0);
      const double t = ufltest::fromset5(f[1], 1);
      const std::string at = std::to_string(z0[0]) + "/" + std::to_string(z0[1]) + " at " + std::to_string(t) + " K";
      const Vec z = fractions(f, 3);
      const ufltest::Products o = ufltest::flash(f, 1, 2);
      if (o.status != 0) continue;
      ++answered;
      // The vapour, the first and the second liquid with their fractions.
      const ufltest::Vector* vecs[3] = {&o.vap, &o.liq, &o.wat};
      Vec frac(3), lnf[3];
      double total = 0.0;
      for (int ph = 0; ph < 3; ++ph) {
        total += frac[ph] = ufltest::fromset5((*vecs[ph])[0], 31);
        if (!(frac[ph] > 0.0)) continue;
        const Vec c = fractions(*vecs[ph], 3);
        lnf[ph] = ph == 0 ? Vec{std::log(c[0] * p), std::log(c[1] * p), std::log(c[2] * p)} : lnfliq(true, c, t);
      }
      EXPECT_NEAR(total, 1.0, 1e-5) << at;
      for (std::size_t i = 0; i < 3; ++i) {
        double amount = 0.0;
        for (int ph = 0; ph < 3; ++ph)
          if (frac[ph] > 0.0) amount += frac[ph] * fractions(*vecs[ph], 3)[i];
        EXPECT_NEAR(amount, z[i], 1e-5) << at << " balance " << i;
        for (int a = 0; a < 3; ++a)
          for (int b = a + 1; b < 3; ++b)
            if (frac[a] > 0.0 && frac[b] > 0.0) {
              EXPECT_NEAR(lnf[a][i], lnf[b][i], 1e-4) << at << " phases " << a << " and " << b << ", component " << i;
            }
      }
    }
  }
  EXPECT_GT(answered, 0);
}

// Water / benzene (0.1, 0.9) at 200 kPa under the set with the
// liquid-liquid method, just above its three-phase temperature (362.2463 K
// by the model written out): from 0.25 to 0.45 K above it, in steps of
// 0.005 K, the vapour beside the benzene liquid (at 362.5263 K some 0.298
// vapour). The least-squares stage of the three-phase flash ended there at
// the vapour alone, below its dew point, and the flash failed. Every state
// answers two phases with equal fugacities, the balance and no trial phase
// below their tangent plane (binary3p.h, the model written out).
TEST_F(ActVapour, JustAboveTheThreePhaseTemperatureAnswersTheVapourAndOneLiquid) {
  open(false);
  const double p = 200.0;
  const binary3p::LnF lnf = [](const Vec& x, double t) { return lnfliq(false, x, t); };
  const binary3p::Point r = binary3p::threephase(lnf, p, 355.0, 365.0, 0.003, 0.998);
  ASSERT_NEAR(r.t, 362.2463, 1e-4);
  const Vec z{0.1, 0.9};
  for (double dt = 0.25; dt <= 0.45 + 1e-9; dt += 0.005) {
    const double t = r.t + dt;
    SCOPED_TRACE(testing::Message() << "T " << t);
    const ufltest::Products o = ufltest::flash(ufltest::feed(1.0, t, p, z), 1, 2);
    ASSERT_EQ(o.status, 0);
    ASSERT_GT(o.vap[0], 0.0f);
    ASSERT_GT(o.liq[0], 0.0f);
    EXPECT_EQ(o.wat[0], 0.0f);
    const double tf = ufltest::fromset5(o.vap[1], 1), v = o.vap[0] / (o.vap[0] + o.liq[0]);
    const Vec y = fractions(o.vap, 2), x = fractions(o.liq, 2), fl = lnf(x, tf);
    EXPECT_LT(x[0], 0.01);  // the benzene liquid
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(std::log(y[i] * p), fl[i], 1e-4) << i;
      EXPECT_NEAR(v * y[i] + (1.0 - v) * x[i], z[i], 1e-6) << i;
    }
    // The plane of single-precision compositions: its own phases lie on it
    // within the fugacities' 1e-4.
    EXPECT_GE(binary3p::mintpd(lnf, fl, tf, p), -1e-4);
  }
}

}  // namespace
