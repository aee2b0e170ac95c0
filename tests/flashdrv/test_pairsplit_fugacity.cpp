// Splits of the T-P flash under the pair-parameter equation of state (BWRS,
// K-value method 110): a two-phase answer leaves only with equal fugacities
// of every component in its two phases (the flash's test, 1e-4 in ln f),
// each phase on its own root, else the flash fails. Every number is checked
// against the equation written out in bwrspoint.h (Starling 1973): the
// library's ln phi against the central difference of its residual
// Helmholtz energy, the answer's ln f on the roots of its phases.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../isoflash/flfixture.h"
#include "../propmethods/eosroutefix.h"
#include "bwrspoint.h"
#include "isoflash/tpflash.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/fvcalc.h"
#include "propmethods/methsets.h"
#include "propmethods/phaseentropy.h"
#include "simdb/runswitches.h"

namespace {

using Vec = std::vector<double>;
using json = eostest::json;

const std::vector<bwrspoint::Comp> kComps{bwrspoint::kC1, bwrspoint::kC2, bwrspoint::kC3, bwrspoint::kNc4,
                                          bwrspoint::kNc8};
// Critical temperatures (K) of data/components.tsv (Poling, Prausnitz and
// O'Connell, 5th ed., App. A), as the flash driver passes them.
const double kTc[] = {190.56, 305.32, 369.83, 425.12, 568.70};

// One set of the pair-parameter equation for every property, with the
// library's component correlations (vapour pressures start the flash's
// K-values; the entropies are the ideal gas plus the equation's departure),
// as a stream's set is.
std::string description() {
  json keys = json::array(), comps = json::array();
  for (const bwrspoint::Comp& c : kComps) {
    keys.push_back(c.key);
    comps.push_back({{"id", c.key}, {"library", c.key}});
  }
  json every = json::object();
  for (const char* r : {"1", "6", "7", "8", "9", "10", "11"}) every[r] = 110;
  const json set{{"name", "BWRS"},
                 {"codes", every},
                 {"options", {{"10", 3}, {"11", 3}}},
                 {"method_data", json::array({{{"records", {1, 6, 7, 8, 9, 10, 11}},
                                               {"method", {{"code", 110}, {"keys", keys}}}}})}};
  const json correlations = json::array({{{"set", 1}, {"types", {110, 211, 903, 1001, 1231}}, {"library", true}}});
  return json{{"name", "PAIRSPLIT"}, {"components", comps}, {"method_sets", json::array({set})},
              {"correlations", correlations}}
      .dump();
}

const bwrspoint::Eos& equation() {
  static const bwrspoint::Eos e(kComps);
  return e;
}

// ln phi and Z of w on the set's liquid (FLCALC) or vapour (FVCALC) route.
Vec lnphi(bool liquid, const Vec& w, double t, double p, double& z) {
  Vec out(w.size(), 0.0);
  const std::vector<int32_t> flags(w.size(), 1);
  int32_t status = -1, numder = 0;
  if (liquid)
    kvalfug::FLCALC(static_cast<int32_t>(w.size()), w, out, t, p, z, 0, flags, 0, status, numder);
  else
    kvalfug::FVCALC(static_cast<int32_t>(w.size()), w, out, t, p, z, 0, flags, 0, status, numder);
  EXPECT_EQ(status, 0);
  return out;
}

// The root of the test's equation nearest the density of a library Z, at T
// (K) and P (kPa), closed by Newton steps on P(rho) in the internal units;
// its Z.
double ownroot(const Vec& w, double zlib, double tk, double pk) {
  const double t = bwrspoint::kTfac * tk, p = bwrspoint::kPfac * pk;
  double rho = p / (zlib * bwrspoint::kR * t);
  for (int it = 0; it < 20; ++it) {
    const double h = 1e-7 * rho;
    const double f = equation().pressure(w, rho, t) - p;
    const double slope = (equation().pressure(w, rho + h, t) - equation().pressure(w, rho - h, t)) / (2.0 * h);
    rho -= f / slope;
  }
  return rho;
}

// The phase w normalised, on the test's root nearest its library Z: its
// ln f = ln w + ln phi, and whether that root is the one of lowest Gibbs
// energy among the composition's roots.
struct Phase {
  Vec lnf;
  double rho = 0.0;
  bool lowest = false;
};
Phase phase(const Vec& w0, double zlib, double tk, double pk) {
  double s = 0.0;
  for (double v : w0) s += v;
  Vec w(w0.size());
  for (std::size_t i = 0; i < w.size(); ++i) w[i] = w0[i] / s;
  const double t = bwrspoint::kTfac * tk, p = bwrspoint::kPfac * pk;
  Phase ph;
  ph.rho = ownroot(w, zlib, tk, pk);
  const Vec lp = equation().lnphi(w, ph.rho, t);
  ph.lnf.resize(w.size());
  for (std::size_t i = 0; i < w.size(); ++i) ph.lnf[i] = w[i] > 0.0 ? std::log(w[i]) + lp[i] : 0.0;
  const double g = equation().gres(w, ph.rho, t);
  ph.lowest = true;
  for (double r : equation().roots(w, t, p))
    if (equation().gres(w, r, t) < g - 1e-9) ph.lowest = false;
  return ph;
}

class PairSplit : public ::testing::Test {
 protected:
  static inline std::filesystem::path dir;
  static inline std::string db;
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("pairsplit");
    db = builtdb::write(description(), dir.string());
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir); }
  void SetUp() override {
    builtdb::open(db);
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 1);
  }
  void TearDown() override {
    simdb::runswitch(41) = 0;
    PACLOS();
  }
  // FLASTP as the flash driver calls it under the flash algorithm option:
  // the driver's tolerance, the temperature the fixed variable, the
  // components' critical temperatures.
  static void flash(fltest::Flash& f, int32_t option) {
    for (std::size_t i = 0; i < f.z.size(); ++i) f.tc[i] = kTc[i];
    simdb::runswitch(41) = option;
    f.a.gtol = 1e-5;
    f.a.ieos = 0;
    f.a.kxopt = 1;
    f.a.itpfix = 1;
    f.vr[0] = 1.0;
    isoflash::FLASTP(f.a);
    simdb::runswitch(41) = 0;
  }
};

// The library's ln phi of both routes at the test's own root of the same
// Z, against the central difference of the residual Helmholtz energy:
// within 1e-5, a tenth of the flash's test (a density root closed to 1e-8,
// the method's Newton test, and the difference quotient leave a cold dense
// liquid's ln phi some 2e-6 apart).
TEST_F(PairSplit, LnPhiMatchesTheResidualHelmholtzEnergy) {
  const struct {
    Vec w;
    double t, p;
  } cases[] = {
      {{0.2, 0.0, 0.4, 0.4, 0.0}, 100.0, 7000.0},     // a cold liquid
      {{0.105823, 0.0, 0.89222, 0.001958, 0.0}, 100.0, 7000.0},
      {{0.0, 0.747739, 0.0, 0.0, 0.252261}, 198.0, 5000.0},  // the octane-rich dense phase
      {{0.9, 0.05, 0.03, 0.01, 0.01}, 250.0, 3000.0},        // a gas
  };
  for (const auto& c : cases)
    for (bool liquid : {true, false}) {
      double z = 0.0;
      const Vec lib = lnphi(liquid, c.w, c.t, c.p, z);
      const double rho = ownroot(c.w, z, c.t, c.p);
      EXPECT_NEAR(bwrspoint::zof(rho, bwrspoint::kTfac * c.t, bwrspoint::kPfac * c.p), z, 1e-7 * z);
      const Vec own = equation().lnphi(c.w, rho, bwrspoint::kTfac * c.t);
      for (std::size_t i = 0; i < c.w.size(); ++i)
        if (c.w[i] > 0.0) {
          EXPECT_NEAR(lib[i], own[i], 1e-5) << c.t << " K " << c.p << " kPa " << liquid << " " << i;
        }
    }
}

// Rows that were answered as splits whose phases lay apart in ln f (the
// K/R scheme's slow splits went unchecked under this equation; others were
// checked only when narrow or close to a phase boundary): each must now be
// a split with a balance, ln f equal within the flash's 1e-4 on the
// phases' roots, each phase on its root of lowest Gibbs energy, or a
// failure.
TEST_F(PairSplit, SplitsLeaveWithEqualFugacitiesOrFail) {
  const struct {
    Vec z;
    double t, p;
    int32_t option;
    double was;  // the largest |ln f^V - ln f^L| of the answer before
  } rows[] = {
      {{0.2, 0.0, 0.4, 0.4, 0.0}, 100.0, 7000.0, 0, 0.187},
      {{0.2, 0.0, 0.4, 0.4, 0.0}, 100.0, 7000.0, 2, 0.277},
      {{0.2, 0.0, 0.4, 0.4, 0.0}, 120.0, 3000.0, 0, 7.4e-3},
      {{0.4, 0.0, 0.3, 0.3, 0.0}, 110.0, 10000.0, 0, 0.077},
      {{0.0, 0.9, 0.0, 0.0, 0.1}, 100.0, 1000.0, 0, 12.1},
      {{0.0, 0.5, 0.0, 0.0, 0.5}, 130.0, 5000.0, 0, 21.6},
      {{0.0, 0.5, 0.0, 0.0, 0.5}, 130.0, 5000.0, 2, 21.6},
      {{0.0, 0.9, 0.0, 0.0, 0.1}, 190.0, 5000.0, 0, 6e-5},  // two liquids: settled, not failed
  };
  for (const auto& r : rows) {
    const std::string at = std::to_string(r.t) + " K " + std::to_string(r.p) + " kPa option " + std::to_string(r.option);
    fltest::Flash f(r.z, r.t, r.p);
    flash(f, r.option);
    const double beta = f.a.fvapor;
    if (f.a.iffail != 0 || !(beta > 0.0 && beta < 1.0)) continue;
    double zv = 0.0, zl = 0.0;
    lnphi(false, f.y, r.t, r.p, zv);
    lnphi(true, f.x, r.t, r.p, zl);
    const Phase v = phase(f.y, zv, r.t, r.p), l = phase(f.x, zl, r.t, r.p);
    EXPECT_TRUE(v.lowest && l.lowest) << at;
    for (std::size_t i = 0; i < r.z.size(); ++i) {
      EXPECT_NEAR((1.0 - beta) * f.x[i] + beta * f.y[i], r.z[i], 1e-5) << at << " balance " << i;
      if (r.z[i] > 0.0) {
        EXPECT_NEAR(v.lnf[i], l.lnf[i], 1e-4) << at << " ln f " << i << ", was " << r.was << " apart";
      }
    }
  }
}

// Ethane/n-octane 0.98/0.02 at 5000 kPa: an n-octane-rich second dense
// phase (Z 0.22, its composition's only root) splits off the ethane-rich
// liquid, answered as the split's vapour. Its density and entropy come
// from that root on the vapour routes as on the liquid routes, its entropy
// departure is a liquid's (the test's equation: -(dA_res/dT)_V / R + ln Z);
// its entropy lies far above the ethane liquid's only for the ideal-gas
// entropy of n-octane, integrated from 5/9 K.
TEST_F(PairSplit, DenseSecondPhaseTakesItsOwnRoot) {
  const Vec z{0.0, 0.98, 0.0, 0.0, 0.02};
  for (double t : {198.0, 200.0, 201.0}) {
    fltest::Flash f(z, t, 5000.0);
    flash(f, 0);
    ASSERT_EQ(f.a.iffail, 0) << t;
    if (!(f.a.fvapor > 0.0 && f.a.fvapor < 1.0)) continue;
    double zv = 0.0, zl = 0.0;
    lnphi(false, f.y, t, 5000.0, zv);
    lnphi(true, f.x, t, 5000.0, zl);
    EXPECT_NEAR(zv, f.vr[0], 1e-6) << t;
    EXPECT_NEAR(zl, f.lr[0], 1e-6) << t;
    const Phase v = phase(f.y, zv, t, 5000.0), l = phase(f.x, zl, t, 5000.0);
    EXPECT_TRUE(v.lowest && l.lowest) << t;
    for (std::size_t i = 0; i < z.size(); ++i) {
      if (z[i] > 0.0) {
        EXPECT_NEAR(v.lnf[i], l.lnf[i], 1e-4) << t << " " << i;
      }
    }
    const Vec y(f.y.begin(), f.y.end());
    double sv = 0.0, sl = 0.0, ds = 0.0, zsv = 0.0, zsl = 0.0;
    int32_t st = 0;
    propmethods::VAPENTROPY(5, t, 5000.0, y, sv, ds, zsv, 0, 0, st);
    const std::vector<int32_t> kinds(5, 0);
    propmethods::LIQENTROPY(5, t, 5000.0, y, sl, ds, zsl, 0, 0, kinds, st);
    EXPECT_NEAR(zsv, zv, 1e-9) << t;
    EXPECT_NEAR(zsl, zv, 1e-9) << t;
    EXPECT_NEAR(sv, sl, 1e-9 * std::fabs(sv)) << t;
    // The departure (S - S_ig(T, P))/R of the equation on that root, by a
    // central difference of A_res in T at constant density.
    const double tr = bwrspoint::kTfac * t, h = 1e-3 * tr;
    const auto ares = [&](double temp) { return equation().ares(y, v.rho, temp) * temp; };
    const double dep = -(ares(tr + h) - ares(tr - h)) / (2.0 * h) +
                       std::log(bwrspoint::zof(v.rho, tr, bwrspoint::kPfac * 5000.0));
    EXPECT_LT(dep, -5.0) << t << ": a liquid's departure";
    // The library's departure: its entropy less the ideal-gas mixture's at
    // T and P (the pure ideal gases at 1 atm from the library at 1e-3 kPa).
    double sig = 0.0, sum = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) sum += y[i];
    for (std::size_t i = 0; i < z.size(); ++i) {
      if (!(y[i] > 0.0)) continue;
      Vec pure(5, 0.0);
      pure[i] = 1.0;
      double si = 0.0, zi = 0.0;
      propmethods::VAPENTROPY(5, t, 1e-3, pure, si, ds, zi, 0, 0, st);
      const double w = y[i] / sum;
      sig += w * (si + 8.314471 * std::log(1e-3 / 5000.0)) - 8.314471 * w * std::log(w);
    }
    EXPECT_NEAR((sv - sig) / 8.314471, dep, 2e-3) << t;
  }
}

}  // namespace
