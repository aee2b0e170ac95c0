// The T-P flash of water, ethanol and benzene (UNIQUAC with the published
// parameters of tests/flashdrv/webuniquac.h, ideal vapour, the liquid-
// liquid method equal to the vapour-liquid one) across the narrow band
// where a feed enters and leaves three phases at 50, 101.325 and 200 kPa,
// by the general flash and by the vapour-liquid-liquid flash. Each answer
// is checked against the model written out: equal x gamma Psat of every
// component in every liquid and y P in the vapour, the balance, and no
// trial phase below the answer's tangent plane (liquid trials by
// substitution from each nearly pure component, the ideal vapour's own
// minimum); a two-phase answer's amounts against the model's own split.
// The same of the enthalpy flash inside the band's jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../flashdrv/webuniquac.h"
#include "flfixture.h"
#include "isoflash/flalgos.h"
#include "isoflash/tpflash.h"
#include "kvalfug/twoliq.h"
#include "simdb/runswitches.h"

namespace {

using Vec = std::vector<double>;

class VlleBand : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    eostest::EosRouteTest::SetUp();
    openbuilt(webtest::description(true), "vlleband");
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 2);  // the set with the liquid-liquid method
  }
  void TearDown() override {
    simdb::runswitch(41) = 0;
    isoflash::FLALGOS = isoflash::FlAlgos{};
    eostest::EosRouteTest::TearDown();
  }
};

// One phase of an answer: fraction of the feed, composition, liquid or not.
struct Phase {
  double f;
  Vec w;
  bool liquid;
};

// ln f of a phase (kPa): x gamma Psat of a liquid, y P of the vapour.
Vec lnf(const Phase& ph, double t, double p) {
  if (ph.liquid) return webtest::lnfliq(true, ph.w, t);
  Vec v(3);
  for (std::size_t i = 0; i < 3; ++i) v[i] = std::log(ph.w[i] * p);
  return v;
}

// The lowest tangent-plane distance of liquid trials against the plane d
// (ln f of the answer): successive substitution ln W = d - ln(gamma Psat)
// from each nearly pure component; and the ideal vapour's, ln(P / sum e^d).
double lowesttpd(const Vec& d, double t, double p) {
  double sum = 0.0;
  for (double v : d) sum += std::exp(v);
  double best = std::log(p / sum);
  for (std::size_t key = 0; key < 3; ++key) {
    Vec w(3, 0.01);
    w[key] = 0.98;
    for (int pass = 0; pass < 300; ++pass) {
      const Vec f = webtest::lnfliq(true, w, t);
      Vec big(3);
      double s = 0.0;
      for (std::size_t i = 0; i < 3; ++i) s += big[i] = std::exp(d[i] - f[i] + std::log(w[i]));
      for (std::size_t i = 0; i < 3; ++i) w[i] = big[i] / s;
    }
    const Vec f = webtest::lnfliq(true, w, t);
    double tpd = 0.0;
    for (std::size_t i = 0; i < 3; ++i) tpd += w[i] * (f[i] - d[i]);
    best = std::min(best, tpd);
  }
  return best;
}

// The phases of an answer: the vapour y of fraction v, then both liquids of
// the stream's two-liquid record when it holds a split, else the liquid x.
std::vector<Phase> phasesof(double v, const Vec& y, const Vec& x) {
  const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  std::vector<Phase> out;
  if (v > 0.0) out.push_back({v, y, false});
  if (v < 1.0 && r.fracl1 > 0.0 && r.fracl2 > 0.0) {
    out.push_back({r.fracl1 * (1.0 - v), Vec(r.x1.begin(), r.x1.begin() + 3), true});
    out.push_back({r.fracl2 * (1.0 - v), Vec(r.x2.begin(), r.x2.begin() + 3), true});
  } else if (v < 1.0) {
    out.push_back({1.0 - v, x, true});
  }
  return out;
}

// The fraction of the first phase of a two-phase answer at the model's
// own equilibrium: from the answer's compositions, substitution of the
// ratios a/b = exp(c_b - c_a) (c = ln f - ln w: ln(gamma Psat) of a
// liquid, ln P of the vapour) and the split solved for them by bisection
// on the first phase's fraction, until ln of the ratios stops moving.
double settledfraction(const std::vector<Phase>& phases, const Vec& z, double t, double p) {
  Phase a = phases[0], b = phases[1];
  double f = a.f;
  Vec last(3, 0.0);
  for (int pass = 0; pass < 20000; ++pass) {
    const Vec fa = lnf(a, t, p), fb = lnf(b, t, p);
    Vec k(3), lnk(3);
    double change = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
      lnk[i] = (fb[i] - std::log(b.w[i])) - (fa[i] - std::log(a.w[i]));
      k[i] = std::exp(lnk[i]);
      change = std::max(change, std::fabs(lnk[i] - last[i]));
    }
    last = lnk;
    const auto residual = [&](double v) {
      double r = 0.0;
      for (std::size_t i = 0; i < 3; ++i) r += z[i] * (k[i] - 1.0) / (1.0 + v * (k[i] - 1.0));
      return r;
    };
    double lo = 0.0, hi = 1.0;
    for (int step = 0; step < 200; ++step) {
      const double mid = 0.5 * (lo + hi);
      (residual(mid) > 0.0) == (residual(lo) > 0.0) ? lo = mid : hi = mid;
    }
    f = 0.5 * (lo + hi);
    for (std::size_t i = 0; i < 3; ++i) {
      b.w[i] = z[i] / (1.0 + f * (k[i] - 1.0));
      a.w[i] = k[i] * b.w[i];
    }
    if (change < 1e-13) break;
  }
  return f;
}

// Equal ln f of every component in every phase (to ftol), the balance (to
// btol) and no trial phase below the answer's plane; a two-phase answer's
// amounts within 1e-3 of the model's own split.
void expectstable(const std::vector<Phase>& phases, const Vec& z, double t, double p, double ftol, double btol,
                  const std::string& what) {
  const Vec d = lnf(phases[0], t, p);
  for (const Phase& ph : phases) {
    const Vec g = lnf(ph, t, p);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(g[i], d[i], ftol) << what << " component " << i;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    double amount = 0.0;
    for (const Phase& ph : phases) amount += ph.f * ph.w[i];
    EXPECT_NEAR(amount, z[i], btol) << what << " balance " << i;
  }
  EXPECT_GT(lowesttpd(d, t, p), -1e-4) << what;
  if (phases.size() == 2) {
    EXPECT_NEAR(phases[0].f, settledfraction(phases, z, t, p), 1e-3) << what;
  }
}

struct Row {
  Vec z;
  double t, p;  // K, kPa
};
// Feeds about each pressure's three-phase band. Water/ethanol/benzene
// 0.4/0.2/0.4 at 50 kPa holds three phases from about 323.281 to 323.318
// K and a vapour beside the water-rich liquid above (the general flash
// failed there up to 323.49 K, its passes creeping as each split a second
// liquid off); at 200 kPa three phases from 360.479 to 360.485 K, where
// the general flash answered 360.48 K with a vapour fraction of 0.0018
// (0.1765 is the equilibrium) and the vapour-liquid-liquid flash failed.
// 0.2/0.1/0.7 at 341.21 K and 1 atm and at 323.225 K and 50 kPa are three
// phases the least-squares stage of the vapour-liquid-liquid flash gave up
// on; the others were answered and must still be.
const Row kRows[] = {
    {{0.4, 0.2, 0.4}, 323.30, 50.0},     {{0.4, 0.2, 0.4}, 323.32, 50.0},      {{0.4, 0.2, 0.4}, 323.40, 50.0},
    {{0.4, 0.2, 0.4}, 323.48, 50.0},     {{0.5, 0.1, 0.4}, 323.26, 50.0},      {{0.2, 0.1, 0.7}, 323.225, 50.0},
    {{0.2, 0.1, 0.7}, 341.21, 101.325},  {{0.2, 0.1, 0.7}, 341.235, 101.325}, {{0.35, 0.15, 0.5}, 341.135, 101.325},
    {{0.5, 0.2, 0.3}, 341.15, 101.325},  {{0.6, 0.1, 0.3}, 341.28, 101.325},  {{0.4, 0.2, 0.4}, 360.48, 200.0},
    {{0.4, 0.2, 0.4}, 360.485, 200.0},   {{0.3, 0.2, 0.5}, 360.50, 200.0},    {{0.2, 0.1, 0.7}, 360.70, 200.0},
    {{0.45, 0.1, 0.45}, 360.75, 200.0},
};

// The T-P flash of a row under an algorithm option, its answer checked.
void flashrow(const Row& row, int32_t algorithm) {
  simdb::runswitch(41) = algorithm;
  const std::string what = "algorithm option " + std::to_string(algorithm) + ", z " + std::to_string(row.z[0]) + "/" +
                           std::to_string(row.z[1]) + " at " + std::to_string(row.t) + " K, " +
                           std::to_string(row.p) + " kPa";
  fltest::Flash f(row.z, row.t, row.p);
  f.x = f.y = row.z;
  f.a.kxopt = 1;
  f.a.gtol = 1e-10;
  kvalfug::TWOLIQREC = kvalfug::TwoLiqRec{};
  isoflash::FLASTP(f.a);
  EXPECT_EQ(f.a.iffail, 0) << what;
  if (f.a.iffail != 0) return;
  const std::vector<Phase> phases = phasesof(f.a.fvapor, Vec(f.y.begin(), f.y.end()), Vec(f.x.begin(), f.x.end()));
  // Where the feed crosses the three-phase region within hundredths of
  // a kelvin, three phases within 1e-4 in ln f can be off by most of the
  // feed in their amounts: three phases agree to 1e-8.
  expectstable(phases, row.z, row.t, row.p, phases.size() == 3 ? 1e-8 : 1e-4, 1e-10, what);
}

TEST_F(VlleBand, AnswersAreTheStableEquilibrium) {
  for (int32_t algorithm : {0, 2})
    for (const Row& row : kRows) flashrow(row, algorithm);
}

// A vapour and a liquid beside the band that the general flash (option 0)
// answered with their fugacities 4.6e-4 to 1.4e-3 apart: 0.3/0.3/0.4 at
// 200 kPa just above the band (its vapour fraction up to 1e-3 short),
// beside the dew point of 0.2/0.1/0.7 at 50 kPa and of 0.2/0.3/0.5 at 1
// atm, 0.6/0.2/0.2 at 1 atm above the band; and 0.2/0.1/0.7 at 323.895 K
// and 50 kPa, next to the dew point, which failed: the vapour-liquid-
// liquid flash's restart from a trial liquid lay only 3.5e-8 lower.
TEST_F(VlleBand, VapourAndLiquidBesideTheBandAreInEquilibrium) {
  const Row rows[] = {{{0.3, 0.3, 0.4}, 361.15, 200.0},  {{0.3, 0.3, 0.4}, 361.23, 200.0},
                      {{0.2, 0.1, 0.7}, 323.88, 50.0},   {{0.2, 0.3, 0.5}, 344.0, 101.325},
                      {{0.6, 0.2, 0.2}, 344.0, 101.325}, {{0.2, 0.1, 0.7}, 323.895, 50.0}};
  for (int32_t algorithm : {0, 2})
    for (const Row& row : rows) flashrow(row, algorithm);
}

// Two liquids below the band that the general flash answered with their
// fugacities 1.0 to 1.6e-4 apart and a trial liquid 1.4e-4 below the
// answer's plane: its split of the liquid stopped on a small change of the
// compositions short of equilibrium.
TEST_F(VlleBand, TwoLiquidsBelowTheBandAreInEquilibrium) {
  const Row rows[] = {{{0.6, 0.2, 0.2}, 340.0, 101.325}, {{0.5, 0.1, 0.4}, 300.0, 50.0}};
  for (int32_t algorithm : {0, 2})
    for (const Row& row : rows) flashrow(row, algorithm);
}

// The enthalpy flash (UFLSH type 3) of a feed whose enthalpy lies inside
// the jump across the band: at a fraction of the way from the state at
// the band's lower edge (two liquids) to the state at its upper edge
// (vapour and the water-rich liquid), the edges by the model's three-phase
// curve (0.3/0.2/0.5 at 200 kPa from 360.487 to 360.518 K, 0.4/0.2/0.4 at
// 50 kPa from 323.281 to 323.319 K), from a start and from none. These
// were once answered as three phases that were not the equilibrium, then
// failed; the answer must meet the enthalpy and be the stable state
// (single-precision vectors: balance 1e-5, enthalpy 1e-5 of the jump).
TEST_F(VlleBand, EnthalpyInsideTheJumpAnswersTheStableState) {
  struct Jump {
    Vec z;
    double p, lo, hi, frac, start;  // kPa, K, K, of the jump, K (0: none)
  };
  const Jump rows[] = {{{0.3, 0.2, 0.5}, 200.0, 360.487, 360.518, 0.75, 360.0},
                       {{0.4, 0.2, 0.4}, 50.0, 323.281, 323.319, 0.45, 0.0}};
  for (const Jump& row : rows) {
    const std::string what = "z " + std::to_string(row.z[0]) + "/" + std::to_string(row.z[1]) + " at " +
                             std::to_string(row.p) + " kPa, " + std::to_string(row.frac) + " of the jump";
    double h[2];
    for (int edge = 0; edge < 2; ++edge) {
      const ufltest::Products o = ufltest::flash(ufltest::feed(1.0, edge ? row.hi : row.lo, row.p, row.z), 1, 2);
      ASSERT_EQ(o.status, 0) << what << " edge " << edge;
      h[edge] = double(o.vap[3]) + double(o.liq[3]) + double(o.wat[3]);
    }
    ufltest::Vector feed = ufltest::feed(1.0, row.start, row.p, row.z);
    const double target = h[0] + row.frac * (h[1] - h[0]);
    feed[3] = static_cast<float>(target);
    if (row.start <= 0.0) feed[1] = -1.5e35f;  // no start
    kvalfug::TWOLIQREC = kvalfug::TwoLiqRec{};
    const ufltest::Products o = ufltest::flash(feed, 3, 2);
    EXPECT_EQ(o.status, 0) << what;
    if (o.status != 0) continue;
    EXPECT_NEAR(double(o.vap[3]) + double(o.liq[3]) + double(o.wat[3]), target, 1e-5 * (h[1] - h[0])) << what;
    const double t = ufltest::fromset5(o.vap[1], 1), v = ufltest::fromset5(o.vap[0], 31);
    const std::vector<Phase> phases = phasesof(v, webtest::fractions(o.vap, 3), webtest::fractions(o.liq, 3));
    EXPECT_EQ(phases.size(), 3u) << what;  // both targets lie inside the band
    expectstable(phases, row.z, t, row.p, 1e-4, 1e-5, what);
  }
}

}  // namespace
