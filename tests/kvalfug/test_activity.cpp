// NRTL and group-contribution activity coefficients against published worked
// examples, infinite dilution, pure components, Gibbs-Duhem and differences;
// the temperature cache of the model argument list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "actarrays.h"
#include "datamgr/msgstate.h"
#include "datamgr/workarray.h"
#include "kvalfug/actmodel.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/tmgroup.h"
#include "kvalfug/tmnrtl.h"
#include "platform/stop.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "simdb/compdir.h"

namespace {

// ---- NRTL ----------------------------------------------------------------

// A binary NRTL model of form 1 (tau = B/T) on the model argument list.
struct Nrtl : kvtest::ActArrays {
  // B(i,j) in K and alpha(i,j) as full matrices (column by column).
  Nrtl(int n, const std::vector<double>& b, const std::vector<double>& alpha, int form = 1, int cache_mode = 2)
      : ActArrays(n, std::vector<double>(5 * n * n, 0.0), std::vector<int32_t>(6 + n * (n - 1) / 2 + 1, 0), 0.0,
                  form, cache_mode) {
    for (int e = 0; e < n * n; ++e) {
      rdata[1 * n * n + e] = alpha[e];
      rdata[3 * n * n + e] = b[e];
    }
  }
  kvalfug::ActModel run(const std::vector<double>& x, double t, int ktderv = 101) {
    kvalfug::ActModel m = model(x, t, ktderv);
    kvalfug::NKNRTL(m);
    return m;
  }
};

// Ethanol (1) - water (2), nrtl.tsv sets (B_ij = A_ij/R, K).
Nrtl ethanol_water_gmehling() { return Nrtl(2, {0, 673.23598, -61.02498, 0}, {0, 0.2974, 0.2974, 0}); }
Nrtl ethanol_water_dechema() { return Nrtl(2, {0, 624.86762, -29.166654, 0}, {0, 0.2937, 0.2937, 0}); }

}  // namespace

TEST(Nrtl, PublishedEthanolWaterValues) {
  // Gmehling et al. (2019), problem P05.01b: 343.15 K, x(ethanol) = 0.252: gamma = 1.936, 1.154.
  Nrtl g = ethanol_water_gmehling();
  g.run({0.252, 0.748}, 343.15);
  EXPECT_NEAR(std::exp(g.lng[0]), 1.936, 0.0005);
  EXPECT_NEAR(std::exp(g.lng[1]), 1.154, 0.0005);
  // DECHEMA Vol. I set: the ChemSep T-x table of the same parameters at 343.15 K (5 decimals).
  struct Row {
    double x1, g1, g2;
  };
  for (const Row& r : {Row{0.0, 5.66232, 1.0}, Row{0.25, 1.99622, 1.14429}, Row{0.5, 1.25512, 1.49541},
                       Row{1.0, 1.0, 2.66895}}) {
    Nrtl d = ethanol_water_dechema();
    d.run({r.x1, 1.0 - r.x1}, 343.15);
    EXPECT_NEAR(std::exp(d.lng[0]), r.g1, 5e-6 * r.g1) << r.x1;  // the table rounds to 5 decimals
    EXPECT_NEAR(std::exp(d.lng[1]), r.g2, 5e-6 * r.g2) << r.x1;
  }
}

TEST(Nrtl, InfiniteDilutionPureComponentAndGibbsDuhem) {
  const double t = 350.0;
  Nrtl d = ethanol_water_dechema();
  const double t12 = -29.166654 / t, t21 = 624.86762 / t, a = 0.2937;
  // ln gamma_1(inf) = tau21 + tau12 exp(-alpha tau12), and symmetrically.
  d.run({0.0, 1.0}, t);
  EXPECT_NEAR(d.lng[0], t21 + t12 * std::exp(-a * t12), 1e-13);
  EXPECT_NEAR(d.lng[1], 0.0, 1e-15);
  d.run({1.0, 0.0}, t);
  EXPECT_NEAR(d.lng[1], t12 + t21 * std::exp(-a * t21), 1e-13);
  // One component: ln gamma = 0.
  Nrtl one(1, {0.0}, {0.0});
  one.run({1.0}, t);
  EXPECT_EQ(one.lng[0], 0.0);
  // Gibbs-Duhem along the composition line, and sum_i x_i d ln gamma_i/dn_j = 0.
  for (double x1 : {0.05, 0.3, 0.7, 0.95}) {
    d.run({x1, 1 - x1}, t);
    const std::vector<double> base = d.lng, mat = d.dlngx;
    const double h = 1e-6;
    d.run({x1 + h, 1 - x1 - h}, t);
    const std::vector<double> up = d.lng;
    d.run({x1 - h, 1 - x1 + h}, t);
    const double g1 = (up[0] - d.lng[0]) / (2 * h), g2 = (up[1] - d.lng[1]) / (2 * h);
    EXPECT_NEAR(x1 * g1 + (1 - x1) * g2, 0.0, 1e-8) << x1;
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(x1 * mat[j * 2] + (1 - x1) * mat[j * 2 + 1], 0.0, 1e-13);
    (void)base;
  }
}

TEST(Nrtl, DerivativesMatchDifferences) {
  // A ternary of form 3 (alpha linear in T) with distinct B: temperature and
  // composition derivatives, G^E/RT and H^E/RT^2.
  const int n = 3;
  std::vector<double> b = {0, 300, -50, 150, 0, 420, 80, -120, 0};
  std::vector<double> alpha = {0, 0.3, 0.2, 0.3, 0, 0.45, 0.2, 0.45, 0};
  Nrtl m(n, b, alpha, 3, 1);
  for (int e = 0; e < 9; ++e) m.rdata[e] = e % 4 == 0 ? 0.0 : 2e-4;       // alpha slope
  for (int e = 0; e < 9; ++e) m.rdata[36 + e] = e % 4 == 0 ? 0.0 : 0.1;   // constant tau part
  const std::vector<double> x = {0.2, 0.5, 0.3};
  const double t = 330.0, ht = 1e-3, h = 1e-6;
  kvalfug::ActModel r = m.run(x, t);
  const std::vector<double> lng = m.lng, dt = m.dlngt, dx = m.dlngx;
  const double gex = r.gex, hex = r.hex;
  m.run(x, t + ht);
  const std::vector<double> up = m.lng;
  const double gup = m.run(x, t + ht).gex;
  m.run(x, t - ht);
  const double gdn = m.run(x, t - ht).gex;
  for (int i = 0; i < n; ++i) EXPECT_NEAR(dt[i], (up[i] - m.lng[i]) / (2 * ht), 1e-9);
  EXPECT_NEAR(hex, -(gup - gdn) / (2 * ht), 1e-10);
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += x[i] * lng[i];
  EXPECT_NEAR(gex, sum, 1e-15);
  for (int j = 0; j < n; ++j) {
    std::vector<double> xp = x, xm = x;
    xp[j] += h;
    xm[j] -= h;
    m.run(xp, t);
    const std::vector<double> lp = m.lng;
    m.run(xm, t);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(dx[j * n + i], (lp[i] - m.lng[i]) / (2 * h), 1e-8);
  }
}

TEST(Nrtl, PairFormsAndTheExponentLimit) {
  // Form 4 on a ternary with pair flags 0, 1 and 2: each pair its own function,
  // one alpha per pair read below the diagonal.
  const int n = 3;
  std::vector<double> p(5 * 9, 0.0), dg(9), dtau(9), g(9), tau(9);
  auto set = [&](int blk, int i, int j, double v) { p[blk * 9 + (j - 1) * 3 + (i - 1)] = v; };
  set(4, 2, 1, 0.1), set(3, 2, 1, 50), set(2, 2, 1, 1000);  // pair (2,1), flag 0
  set(4, 1, 2, 0.2), set(3, 1, 2, 20), set(2, 1, 2, -500);
  set(4, 3, 1, 0.3), set(3, 3, 1, 40), set(2, 3, 1, 1e-3);  // pair (3,1), flag 1
  set(4, 3, 2, 0.5), set(3, 3, 2, 1e-3), set(2, 3, 2, 2e-6);  // pair (3,2), flag 2
  set(1, 2, 1, 0.3), set(1, 1, 2, 0.9);                       // alpha(1,2) is read at (2,1)
  const int32_t flags[3] = {0, 1, 2};
  const double t = 300.0;
  kvalfug::TMNRTLTAU(p, 4, flags, n, t, dg, dtau, g, tau);
  auto at = [](int i, int j) { return (j - 1) * 3 + (i - 1); };
  EXPECT_DOUBLE_EQ(tau[at(2, 1)], 0.1 + 50 / t + 1000 / (t * t));
  EXPECT_DOUBLE_EQ(tau[at(1, 2)], 0.2 + 20 / t - 500 / (t * t));
  EXPECT_DOUBLE_EQ(tau[at(3, 1)], 0.3 + 40 / t + 1e-3 * t);
  EXPECT_DOUBLE_EQ(tau[at(3, 2)], 0.5 + 1e-3 * t + 2e-6 * t * t);
  EXPECT_DOUBLE_EQ(g[at(1, 2)], std::exp(-0.3 * tau[at(1, 2)]));
  EXPECT_EQ(g[at(2, 2)], 1.0);
  // Every derivative of every form against differences.
  for (int form = 1; form <= 4; ++form) {
    std::vector<double> d1(9), t1(9), g1(9), ta1(9), d2(9), t2(9), g2(9), ta2(9);
    for (int e = 0; e < 9; ++e) p[e] = 1e-3;  // alpha slope for forms 3 and 4
    kvalfug::TMNRTLTAU(p, form, flags, n, t, dg, dtau, g, tau);
    kvalfug::TMNRTLTAU(p, form, flags, n, t + 1e-3, d1, t1, g1, ta1);
    kvalfug::TMNRTLTAU(p, form, flags, n, t - 1e-3, d2, t2, g2, ta2);
    for (int e = 0; e < 9; ++e) {
      EXPECT_NEAR(dtau[e], (ta1[e] - ta2[e]) / 2e-3, 1e-9) << form;
      EXPECT_NEAR(dg[e], (g1[e] - g2[e]) / 2e-3, 1e-9) << form;
    }
  }
  // alpha tau beyond 23.0259: G = exp(-23.0259) exactly.
  std::vector<double> q(5, 0.0);
  q[1] = 1.0;
  q[3] = 30.0 * t;
  std::vector<double> a(1), b(1), c(1), d(1);
  kvalfug::TMNRTLTAU(q, 1, {}, 1, t, a, b, c, d);
  EXPECT_EQ(c[0], std::exp(-23.0259));
}

TEST(Nrtl, TemperatureCacheModes) {
  Nrtl m = ethanol_water_dechema();
  m.run({0.3, 0.7}, 340.0);
  EXPECT_EQ(m.idata[5], 1);  // mode 2 sets the flag and the temperature
  EXPECT_EQ(m.cache[16], 340.0);
  // Reused at the same temperature: a changed parameter is not seen.
  const double before = m.lng[0];
  m.rdata[3 * 4 + 2] = 0.0;
  m.run({0.3, 0.7}, 340.0);
  EXPECT_EQ(m.lng[0], before);
  // Another temperature recomputes and stores it.
  m.run({0.3, 0.7}, 345.0);
  EXPECT_EQ(m.cache[16], 345.0);
  EXPECT_NE(m.lng[0], before);
  // Mode 1 recomputes every time.
  Nrtl one = ethanol_water_dechema();
  one.idata[4] = 1;
  one.run({0.3, 0.7}, 340.0);
  const double v = one.lng[0];
  one.rdata[3 * 4 + 2] = 0.0;
  one.run({0.3, 0.7}, 340.0);
  EXPECT_NE(one.lng[0], v);
}

TEST(Nrtl, CovolumesWeightGForTheExcessEnergyEquationOfStateCodes) {
  propmethods::METHODCODES.kvalue.code = 109;
  Nrtl m = ethanol_water_dechema();
  const std::vector<double> b = {0.05, 0.02}, x = {0.3, 0.7};
  kvalfug::ActModel a = m.model(x, 340.0, 1);
  kvalfug::NKNRTL(a, b);
  // Row i of G carries b_i (cache block 2): G(1,2) = b_1 exp(-alpha tau12), G(2,1) = b_2 exp(-alpha tau21).
  EXPECT_DOUBLE_EQ(m.cache[4 + 2], 0.05 * std::exp(-0.2937 * -29.166654 / 340.0));
  EXPECT_DOUBLE_EQ(m.cache[4 + 1], 0.02 * std::exp(-0.2937 * 624.86762 / 340.0));
  EXPECT_DOUBLE_EQ(m.cache[4 + 0], 0.05);
  propmethods::METHODCODES.kvalue.code = 0;
}

TEST(Nrtl, DiagonalRequestAndEmptyCompositionEndTheRun) {
  datamgr::MSGSTATE = datamgr::MsgState{};
  platform::set_stop_action(platform::throw_on_stop);
  Nrtl m = ethanol_water_dechema();
  EXPECT_THROW(m.run({0.3, 0.7}, 340.0, 10), platform::RunStopped);
  EXPECT_THROW(m.run({0.0, 0.0}, 340.0, 1), platform::RunStopped);
  EXPECT_THROW(m.run({0.3, 0.7}, -1.0, 1), platform::RunStopped);
  platform::set_stop_action(nullptr);
}

// ---- Group contribution -----------------------------------------------------

namespace {

// Original UNIFAC (unifac_original.tsv, Hansen et al. 1991): form 2 with
// b = c = 0 and y = r. Main groups renumbered 1 CH2, 2 OH, 3 H2O, 4 COOH;
// subgroups 1 CH3, 2 CH2, 3 CH, 4 OH, 5 H2O, 6 COOH.
struct Unifac {
  std::vector<double> rdata;
  std::vector<int32_t> idata;
  std::vector<double> cache, work, lng, dlngt, diag, dlngx;
  std::vector<int32_t> iwork;
  int nc;
  // Components as lists of (subgroup, count).
  explicit Unifac(const std::vector<std::vector<std::pair<int, int>>>& comps, int form = 2) : nc(static_cast<int>(comps.size())) {
    const double R[6] = {0.9011, 0.6744, 0.4469, 1.0, 0.92, 1.3013}, Q[6] = {0.848, 0.54, 0.228, 1.2, 1.4, 1.224};
    const int main[6] = {1, 1, 1, 2, 3, 4};
    // a(m, n): CH2, OH, H2O, COOH.
    const double a[4][4] = {{0, 986.5, 1318, 663.5}, {156.4, 0, 353.5, 199}, {300, -229.1, 0, -14.09},
                            {315.3, -151, -66.17, 0}};
    const int ns = 6, nm = 4;
    std::vector<double> q(nc), r(nc);
    std::vector<int32_t> counts, codes;
    for (int i = 0; i < nc; ++i) {
      for (auto [k, v] : comps[i]) {
        q[i] += v * Q[k - 1];
        r[i] += v * R[k - 1];
        codes.push_back(v * 10000 + k);
      }
      counts.push_back(static_cast<int32_t>(comps[i].size()));
    }
    for (double v : q) rdata.push_back(v);
    for (double v : r) rdata.push_back(v);  // y = r
    for (double v : r) rdata.push_back(v);
    for (double v : Q) rdata.push_back(v);
    const int start = static_cast<int>(rdata.size()) + 1;
    for (int n = 0; n < nm; ++n)
      for (int m = 0; m < nm; ++m) rdata.push_back(a[m][n]);
    rdata.resize(rdata.size() + 4 * nm * nm, 0.0);  // b, then c, Psi, dPsi
    idata.assign(20, 0);
    idata[11] = ns, idata[12] = nm;
    idata[14] = start;                 // a
    idata[15] = start + nm * nm;       // b
    idata[16] = start + 2 * nm * nm;   // c (Psi and dPsi/dT follow)
    idata[17] = form;
    for (int k = 0; k < ns; ++k) idata.push_back(main[k]);
    for (int32_t v : counts) idata.push_back(v);
    for (int32_t v : codes) idata.push_back(v);
    work.assign(7 * ns, 0.0);
    iwork.assign(2 * ns + nc * ns, 0);
    lng.resize(nc), dlngt.resize(nc), diag.resize(nc), dlngx.resize(nc * nc);
  }
  kvalfug::ActModel model(const std::vector<double>& x, double t, int ktderv) {
    kvalfug::ActModel m;
    m.x = x, m.t = t, m.p = 101.325, m.nc = nc, m.ktderv = ktderv;
    m.rdata = rdata, m.idata = idata, m.cache = cache, m.work = work, m.iwork = iwork;
    m.lng = lng, m.dlngt = dlngt, m.diag = diag, m.dlngx = dlngx;
    return m;
  }
  kvalfug::ActModel run(const std::vector<double>& x, double t, int ktderv = 101) {
    kvalfug::ActModel m = model(x, t, ktderv);
    kvalfug::TMGROUPAC(m);
    return m;
  }
};

const std::vector<std::pair<int, int>> kPropanol2 = {{1, 2}, {3, 1}, {4, 1}}, kWater = {{5, 1}},
                                       kPropionic = {{1, 1}, {2, 1}, {6, 1}}, kEthanol = {{1, 1}, {2, 1}, {4, 1}},
                                       kPentane = {{1, 2}, {2, 3}}, kHexane = {{1, 2}, {2, 4}},
                                       kOctane = {{1, 2}, {2, 6}};

}  // namespace

TEST(GroupContribution, PublishedWorksheetValuesToFullPrecision) {
  // Elliott and Lira (2012), ACTCOEFF worksheet, 353.52 K.
  Unifac two({kPropanol2, kWater});
  two.run({0.5, 0.5}, 353.52);
  EXPECT_NEAR(std::exp(two.lng[0]), 1.26675728760794, 1e-12);
  EXPECT_NEAR(std::exp(two.lng[1]), 1.70019225574118, 1e-12);
  Unifac five({kPropanol2, kWater, kPropionic, kEthanol, kPentane});
  five.run({0.1, 0.05, 0.1, 0.25, 0.5}, 353.52);
  const double want[5] = {1.27735571375805, 8.0171468628111, 1.12821165768618, 1.48586094816255, 1.75742650584157};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(std::exp(five.lng[i]), want[i], 1e-12 * want[i]) << i;
}

TEST(GroupContribution, PureComponentInfiniteDilutionAndGibbsDuhem) {
  Unifac one({kEthanol});
  one.run({1.0}, 340.0);
  EXPECT_NEAR(one.lng[0], 0.0, 1e-15);
  EXPECT_NEAR(one.dlngt[0], 0.0, 1e-15);
  // The free-volume form: a pure component's reduced volume is the mixture's, so ln gamma = 0.
  Unifac fv({kPentane}, 4);
  const double molvol[1] = {115.2};  // n-pentane, 72.15 g/mol over 0.626
  std::vector<double> x1 = {1.0};
  kvalfug::ActModel m = fv.model(x1, 300.0, 1);
  kvalfug::TMGROUPAC(m, molvol);
  EXPECT_NEAR(fv.lng[0], 0.0, 1e-15);
  // Infinite dilution: a component at x = 0 gets the limit of small x.
  Unifac bin({kEthanol, kWater});
  bin.run({0.0, 1.0}, 340.0);
  const double inf = bin.lng[0];
  bin.run({1e-9, 1.0 - 1e-9}, 340.0);
  EXPECT_NEAR(inf, bin.lng[0], 1e-7);
  EXPECT_NEAR(bin.lng[1], 0.0, 1e-8);
  // Gibbs-Duhem along a composition line of a ternary, and the matrix rows.
  Unifac ter({kEthanol, kWater, kPentane});
  const std::vector<double> x0 = {0.2, 0.5, 0.3}, dir = {1.0, -0.4, -0.6};
  const double h = 1e-6;
  auto at = [&](double s) {
    std::vector<double> x(3);
    for (int i = 0; i < 3; ++i) x[i] = x0[i] + s * dir[i];
    return x;
  };
  ter.run(at(h), 340.0);
  const std::vector<double> up = ter.lng;
  ter.run(at(-h), 340.0);
  const std::vector<double> dn = ter.lng;
  double gd = 0.0;
  for (int i = 0; i < 3; ++i) gd += x0[i] * (up[i] - dn[i]) / (2 * h);
  EXPECT_NEAR(gd, 0.0, 1e-8);
  ter.run(x0, 340.0);
  for (int j = 0; j < 3; ++j) {
    double s = 0.0;
    for (int i = 0; i < 3; ++i) s += x0[i] * ter.dlngx[j * 3 + i];
    EXPECT_NEAR(s, 0.0, 1e-13);
  }
}

TEST(GroupContribution, DerivativesMatchDifferences) {
  Unifac ter({kPropanol2, kWater, kPropionic});
  const std::vector<double> x = {0.3, 0.45, 0.25};
  const double t = 350.0, ht = 1e-3, h = 1e-6;
  kvalfug::ActModel m = ter.run(x, t);
  const std::vector<double> dt = ter.dlngt, dx = ter.dlngx;
  EXPECT_EQ(m.status, 0);
  const double gup = ter.run(x, t + ht).gex;
  const std::vector<double> up = ter.lng;
  const double gdn = ter.run(x, t - ht).gex;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(dt[i], (up[i] - ter.lng[i]) / (2 * ht), 1e-9);
  // H^E/RT^2 = -d(G^E/RT)/dT, which the activity-based liquid enthalpy and the excess-energy mixing rule read.
  EXPECT_NEAR(m.hex, -(gup - gdn) / (2 * ht), 1e-9);
  EXPECT_GT(std::fabs(m.hex), 1e-4);
  // n d ln gamma_i/dn_j at unit total amount.
  for (int j = 0; j < 3; ++j) {
    std::vector<double> np = x, nm = x;
    np[j] += h;
    nm[j] -= h;
    for (auto* v : {&np, &nm}) {
      double s = 0;
      for (double e : *v) s += e;
      for (double& e : *v) e /= s;
    }
    ter.run(np, t);
    const std::vector<double> lp = ter.lng;
    ter.run(nm, t);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(dx[j * 3 + i], (lp[i] - ter.lng[i]) / (2 * h), 1e-8);
  }
  // KTDERV 10: the diagonal is copied; below 10 no composition derivatives.
  ter.dlngx.assign(9, -5.0);
  ter.run(x, t, 1);
  EXPECT_EQ(ter.dlngx[0], -5.0);
  ter.run(x, t, 10);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ter.diag[i], ter.dlngx[i * 3 + i]);
}

TEST(GroupContribution, InteractionFactorsByForm) {
  const double t = 300.0;
  std::vector<double> a = {0, 25 * t, 100, 0}, b = {0, 0, 0.5, 0}, c = {0, 0, 5e-11, 0}, psi(4), dpsi(4);
  kvalfug::TMGROUPPSI(2, t, a, b, c, 1, psi, dpsi);
  EXPECT_EQ(psi[1], std::exp(-20.0));                      // A/T = 25 is limited to 20
  EXPECT_DOUBLE_EQ(dpsi[1], std::exp(-20.0) * (20.0 - 0.0) / t);
  EXPECT_DOUBLE_EQ(psi[2], std::exp(-(100 + 0.5 * (t - 298.15)) / t));  // c = 5e-11: the linear branch
  c[2] = 2e-10;
  kvalfug::TMGROUPPSI(2, t, a, b, c, 1, psi, dpsi);
  EXPECT_DOUBLE_EQ(psi[2], std::exp(-(100 + (0.5 + 2e-10) * (t - 298.15) + 2e-10 * t * std::log(298.15 / t)) / t));
  kvalfug::TMGROUPPSI(2, t, a, b, c, 7, psi, dpsi);
  EXPECT_EQ(psi[1], 1.0);
  EXPECT_EQ(dpsi[1], 0.0);
  // Modified (Lyngby) parameters of unifac_lyngby.tsv (Larsen et al. 1987), CH2-OH and OH-CH2 at
  // 373.15 K: dPsi/dT as documented with another implementation, 9.554723112e-4 and 9.512842969e-3.
  {
    const std::vector<double> la = {0, 637.5, 972.8, 0}, lb = {0, -5.832, 0.2687, 0}, lc = {0, -0.8703, 8.773, 0};
    kvalfug::TMGROUPPSI(2, 373.15, la, lb, lc, 1, psi, dpsi);
    EXPECT_NEAR(dpsi[2], 9.554723112e-4, 1e-9 * 9.554723112e-4);
    EXPECT_NEAR(dpsi[1], 9.512842969e-3, 1e-9 * 9.512842969e-3);
  }
  for (int form = 1; form <= 3; ++form) {
    std::vector<double> aa = {0, 120, -80, 0}, bb = {0, 0.4, -0.2, 0}, cc = {0, 1e-6, 2e-7, 0}, p1(4), p2(4), d0(4), dd(4);
    kvalfug::TMGROUPPSI(2, t, aa, bb, cc, form, psi, d0);
    kvalfug::TMGROUPPSI(2, t + 1e-3, aa, bb, cc, form, p1, dd);
    kvalfug::TMGROUPPSI(2, t - 1e-3, aa, bb, cc, form, p2, dd);
    for (int e = 0; e < 4; ++e) EXPECT_NEAR(d0[e], (p1[e] - p2[e]) / 2e-3, 1e-11) << form;
  }
}

// The group-contribution sets of a built database reached through the liquid fugacity route and the activity
// driver: n-pentane, n-hexane and n-octane by their library keys (molecular weights and relative densities of the
// component data file), the original UNIFAC parameters above, once with the free-volume form 4 and once with form 3
// and b = c = 0, whose interaction factors and combinatorial part are those of form 4 without the free volume.
class GroupDriverTest : public eostest::EosRouteTest {};

TEST_F(GroupDriverTest, FreeVolumeFormTakesTheComponentVolumes) {
  const std::vector<std::vector<std::pair<int, int>>> groups = {kPentane, kHexane, kOctane};
  Unifac fv(groups, 4), plain(groups, 3);
  auto set = [](const std::string& name, const Unifac& u) {
    return eostest::json{
        {"name", name},
        {"codes", {{"1", 405}, {"17", 107}}},
        {"options", {{"1", 4}}},
        {"method_data",
         eostest::json::array({eostest::json{
             {"records", {1}},
             {"block", {{"integer", eostest::json::array({u.idata})}, {"real", eostest::json::array({u.rdata})}}}}})}};
  };
  eostest::json comps = eostest::json::array();
  for (const char* k : {"NC5", "NC6", "NC8"}) comps.push_back({{"id", k}, {"library", k}});
  const eostest::json corr = eostest::json::array({eostest::json{{"set", 1}, {"types", {1001}}, {"library", true}}});
  open(eostest::json{{"name", "GC"},
                     {"components", comps},
                     {"method_sets", eostest::json::array({set("FV", fv), set("PLAIN", plain)})},
                     {"correlations", corr}},
       "gc");
  // Molar volumes (cm3/mol) from data/components.tsv: molecular weight over relative density.
  const std::vector<double> vol = {72.150 / 0.63113, 86.177 / 0.66404, 114.231 / 0.70698};
  auto driver = [](int32_t s, const std::vector<double>& x, double t) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, s);
    std::vector<double> lnphi(x.size());
    double z = 0.0;
    int32_t status = -1, numder = 0;
    const std::vector<int32_t> flags(x.size(), 1);
    kvalfug::FLCALC(static_cast<int32_t>(x.size()), x, lnphi, t, 101.325, z, 0, flags, 0, status, numder);
    EXPECT_EQ(status, 0);
    return kvalfug::FLACTVECS.aclng;
  };
  const double t = 320.0;
  const std::vector<double> x = {0.2, 0.5, 0.3};
  const std::vector<double> withfv = driver(1, x, t), without = driver(2, x, t);
  // The model called directly with those volumes gives the driver's ln gamma.
  kvalfug::ActModel m = fv.model(x, t, 1);
  kvalfug::TMGROUPAC(m, vol);
  // The free-volume term of Oishi and Prausnitz, Ind. Eng. Chem. Process Des. Dev. 17 (1978) 333, with c = 1.1 and
  // b = 1.28: ln gamma_fv = 3c ln[(v_i^(1/3) - 1)/(v_M^(1/3) - 1)] - c (v_i/v_M - 1)/(1 - v_i^(-1/3)), reduced
  // volumes v = V/(15.17 b r) on the molar basis. The model's exponent 0.333333 for 1/3 moves it by under 1e-6.
  const double r[3] = {fv.rdata[6], fv.rdata[7], fv.rdata[8]};
  double sv = 0.0, sr = 0.0;
  for (int i = 0; i < 3; ++i) sv += x[i] * vol[i], sr += x[i] * r[i];
  const double vm = sv / (15.17 * 1.28 * sr), cm = std::cbrt(vm);
  // One main group: no residual part, so without the free volume ln gamma is the combinatorial part of Fredenslund,
  // Jones and Prausnitz, AIChE J. 21 (1975) 1086: ln(Phi/x) + 1 - Phi/x - 5 q (ln(Phi/theta) + 1 - Phi/theta).
  const double q[3] = {fv.rdata[0], fv.rdata[1], fv.rdata[2]};
  double sq = 0.0;
  for (int i = 0; i < 3; ++i) sq += x[i] * q[i];
  for (int i = 0; i < 3; ++i) {
    const double px = r[i] / sr, pt = px * sq / q[i];
    EXPECT_NEAR(without[i], std::log(px) + 1.0 - px - 5.0 * q[i] * (std::log(pt) + 1.0 - pt), 1e-14) << i;
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(withfv[i], fv.lng[i], 1e-13) << i;
    const double vi = vol[i] / (15.17 * 1.28 * r[i]), ci = std::cbrt(vi);
    const double term = 3.3 * std::log((ci - 1.0) / (cm - 1.0)) - 1.1 * (vi / vm - 1.0) / (1.0 - 1.0 / ci);
    EXPECT_NEAR(withfv[i] - without[i], term, 1e-6) << i;
    EXPECT_GT(std::fabs(term), 1e-4) << i;
  }
  // Identities through the driver: Gibbs-Duhem along a composition line (the published free-volume term alone
  // misses it, by about 1e-3 here, so without it), and a pure component's ln gamma = 0 with it.
  const std::vector<double> dir = {1.0, -0.4, -0.6};
  const double h = 1e-6;
  std::vector<double> xu(3), xd(3);
  for (int i = 0; i < 3; ++i) xu[i] = x[i] + h * dir[i], xd[i] = x[i] - h * dir[i];
  const std::vector<double> up = driver(2, xu, t), dn = driver(2, xd, t);
  double gd = 0.0;
  for (int i = 0; i < 3; ++i) gd += x[i] * (up[i] - dn[i]) / (2 * h);
  EXPECT_NEAR(gd, 0.0, 1e-7);
  EXPECT_NEAR(driver(1, {0.0, 0.0, 1.0}, t)[2], 0.0, 1e-13);
  // A component without its relative density has no volume: the free-volume form ends the run instead of going on
  // with a meaningless one.
  std::vector<double> v(3);
  kvalfug::GROUPMOLVOL(v);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], vol[i], 1e-12 * vol[i]);
  const int64_t sg2 = int64_t{simdb::COMPDIR.realpos[1]} + 2;
  const double kept = datamgr::dw(sg2);
  datamgr::set_dw(sg2, -1.5e35);
  kvalfug::GROUPMOLVOL(v);
  EXPECT_EQ(v[1], -1.5e35);
  datamgr::MSGSTATE = datamgr::MsgState{};
  platform::set_stop_action(platform::throw_on_stop);
  EXPECT_THROW(driver(1, x, t), platform::RunStopped);
  platform::set_stop_action(nullptr);
  datamgr::set_dw(sg2, kept);
}
