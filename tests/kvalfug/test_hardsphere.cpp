// Hard-sphere-chain equations of state: the packing-fraction search and its
// cache, the pair routines, the residuals against the published pure-fluid
// equations, and the kernels' derivatives and limits.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "hsccase.h"
#include "kvalfug/hsckern.h"
#include "kvalfug/hsroot.h"
#include "kvalfug/tmhardsph.h"

using kvtest::HscCase;

namespace {

constexpr double kPstar = 64.0 / 5522648.0;  // reduced pressure per kPa

// Residuals of known roots for the search: rec[2] is the root, f = (r - eta)(1 + eta).
double linear_root(double eta, std::span<const double> rec) { return (rec[2] - eta) * (1.0 + eta); }
double no_root(double eta, std::span<const double>) { return 1.0 + eta * eta; }

class HscTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kvalfug::HSROOTRESET();
    kvalfug::HSCTRESET();
    kvalfug::MULLERERR = 0;
  }
};

}  // namespace

TEST_F(HscTest, RootSearchAndItsCache) {
  using kvalfug::HSROOTCACHE;
  using kvalfug::TMHSROOT;
  // Liquid search from 0.45 for a single root at 0.3, p >= 0.5: found and cached.
  std::vector<double> rec{1.0, 1.0, 0.3};
  EXPECT_NEAR(TMHSROOT(linear_root, rec, 2), 0.3, 1e-14);
  EXPECT_NEAR(HSROOTCACHE.liquid, 0.3, 1e-14);
  EXPECT_EQ(HSROOTCACHE.calls, 2);
  // A vapour search (p >= 0.5) landing within 1e-4 of the cached liquid root gives 1e-4.
  rec[2] = 0.30005;
  EXPECT_EQ(TMHSROOT(linear_root, rec, 1), 1e-4);
  // p < 0.5: the vapour root is cached; a liquid search landing on it gives 0.45.
  rec = {1.0, 0.1, 0.02};
  EXPECT_NEAR(TMHSROOT(linear_root, rec, 1), 0.02, 1e-14);
  EXPECT_NEAR(HSROOTCACHE.vapour, 0.02, 1e-14);
  rec[2] = 0.02005;
  EXPECT_EQ(TMHSROOT(linear_root, rec, 2), 0.45);
  // Out of range: a liquid root above 0.7405 and a negative vapour root.
  rec = {1.0, 1.0, 0.8};
  EXPECT_EQ(TMHSROOT(linear_root, rec, 2), 0.45);
  rec = {1.0, 0.1, -0.01};
  EXPECT_EQ(TMHSROOT(linear_root, rec, 1), 1e-6);
  // Counter 1 (a new database) forgets the cached roots before the search.
  HSROOTCACHE.calls = 1;
  rec = {1.0, 0.1, 0.2};
  TMHSROOT(linear_root, rec, 2);
  EXPECT_EQ(HSROOTCACHE.vapour, 1e-4);
  // No root within 100 iterations: error 110, marker in the start slot, fallbacks.
  double start[1] = {0.45}, roots[1] = {0.0};
  EXPECT_EQ(kvalfug::TMMULLER(no_root, start, roots, rec), 0);
  EXPECT_EQ(kvalfug::MULLERERR, 110);
  EXPECT_EQ(start[0], 111111.0);
  EXPECT_EQ(TMHSROOT(no_root, rec, 1), 1e-4);
  EXPECT_EQ(TMHSROOT(no_root, rec, 2), 0.45);
}

TEST_F(HscTest, MullerFindsSeveralRootsByDeflation) {
  // (eta - 0.1)(eta - 0.4)(eta - 0.6): three roots from three start values.
  auto cubic = [](double eta, std::span<const double>) { return (eta - 0.1) * (eta - 0.4) * (eta - 0.6); };
  double start[3] = {0.05, 0.45, 0.7}, roots[3] = {0, 0, 0};
  ASSERT_EQ(kvalfug::TMMULLER(cubic, start, roots, {}), 3);
  std::vector<double> r(roots, roots + 3);
  std::sort(r.begin(), r.end());
  EXPECT_NEAR(r[0], 0.1, 1e-4);  // to the search's tolerance 1e-5 on |f|
  EXPECT_NEAR(r[1], 0.4, 1e-4);
  EXPECT_NEAR(r[2], 0.6, 1e-4);
}

TEST_F(HscTest, PairRoutinesAndTheirTemperatureDerivatives) {
  // SAFT: e_ii = 0 gives the diameter factor 0.88 and no temperature dependence;
  // equal pure diameters give b_ij = b_ii.
  {
    std::vector<double> e{0.0, 0.0, 0.0}, sigma{0.9, 0.0, 0.9}, c{300.0, 300.0}, b(3), tb(3), ttb(3), u(3), tu(3),
        ttu(3);
    kvalfug::TMSAFTPAIR(250.0, 2, e, sigma, c, b, tb, ttb, u, tu, ttu);
    EXPECT_NEAR(b[0], 2.0943951333333333 * std::pow(0.9 * 0.88, 3), 1e-15);
    EXPECT_EQ(tb[0], 0.0);
    EXPECT_EQ(ttb[0], 0.0);
    EXPECT_NEAR(b[1], b[0], 1e-15);
  }
  // Perturbed chain at t = 1: Fb = 0.64381 and Fa = 1.87482 (values of the
  // universal functions); at t = 2 the published forms evaluated here (the
  // t^1.5 of the attraction only shows away from t = 1).
  EXPECT_NEAR(kvalfug::phscfb(1.0).f, 0.64381, 5e-6);
  EXPECT_NEAR(kvalfug::phscfa(1.0).f, 1.87482, 5e-6);
  EXPECT_NEAR(kvalfug::phscfa(2.0).f, 1.8681 * std::exp(-0.0619 * 2) + 0.6715 * std::exp(-1.7317 * std::pow(2.0, 1.5)),
              1e-15);
  EXPECT_NEAR(kvalfug::phscfb(2.0).f,
              0.7303 * std::exp(-0.1649 * std::sqrt(2.0)) + 0.2697 * std::exp(-2.3973 * std::pow(2.0, 1.5)), 1e-15);

  // Scaled derivatives T d/dT and T^2 d2/dT2 of every pair quantity against central differences.
  std::vector<double> e{190.29, 194.0, 202.72}, sigma{0.92, 0.86, 0.80}, c{310.0, 305.0};
  for (bool saft : {true, false}) {
    auto pairs = [&](double t, std::vector<double>* out) {
      for (int k = 0; k < 6; ++k) out[k].assign(3, 0.0);
      if (saft) {
        kvalfug::TMSAFTPAIR(t, 2, e, sigma, c, out[0], out[1], out[2], out[3], out[4], out[5]);
      } else {
        kvalfug::TMPHSCPAIR(t, 2, e, sigma, out[0], out[1], out[2], out[3], out[4], out[5]);
      }
    };
    const double t = 280.0, h = 1e-3;
    std::vector<double> at[6], up[6], dn[6];
    pairs(t, at);
    pairs(t + h, up);
    pairs(t - h, dn);
    for (int q : {0, 3}) {
      for (int p = 0; p < 3; ++p) {
        const double d1 = t * (up[q][p] - dn[q][p]) / (2 * h);
        const double d2 = t * t * (up[q][p] - 2 * at[q][p] + dn[q][p]) / (h * h);
        EXPECT_NEAR(at[q + 1][p], d1, 1e-8 * std::fabs(at[q][p]) + 1e-12) << saft << q << p;
        EXPECT_NEAR(at[q + 2][p], d2, 2e-4 * std::fabs(at[q][p]) + 1e-9) << saft << q << p;
      }
    }
  }
}

TEST_F(HscTest, ResidualsAgainstThePublishedPureFluidEquations) {
  // Pure n-butane and methane at 300 K: Z of Huang and Radosz evaluated here,
  // Z = 1 + m (4 eta - 2 eta^2)/(1 - eta)^3 + (1 - m)(5 eta/2 - eta^2)/((1 - eta)(1 - eta/2))
  //       + m sum_ij j D_ij (u/kT)^i (eta/0.7405)^j, u/kT = (u0/kT)(1 + e/T)
  // (the kernel rounds the close-packing fraction 0.74048 to 0.7405), against
  // the residual P* - rho T* Z with rho = 4 eta/(m b).
  const double t = 300.0;
  for (const kvtest::HrSaft& row : {kvtest::kButane, kvtest::kMethane}) {
    HscCase h = HscCase::hr({row}, t);
    kvalfug::TMSAFTPAIR(t, 1, h.d1, h.sigma, h.c, h.b, h.tb, h.ttb, h.e, h.te, h.tte);
    const double ukt = row.u0 * (1.0 + row.e / t) / t;
    EXPECT_NEAR(h.e[0], ukt, 1e-14);
    const double p = 500.0;
    std::vector<double> rec{t / 400.0, kPstar * p, 1.0, 1.0, 1.0, row.m, h.b[0], h.e[0], h.sigma[0]};
    for (double eta : {0.0, 1e-3, 0.05, 0.3, 0.45}) {
      const double zhs = row.m * (4 * eta - 2 * eta * eta) / std::pow(1 - eta, 3);
      const double zch = (1 - row.m) * (2.5 * eta - eta * eta) / ((1 - eta) * (1 - 0.5 * eta));
      double zd = 0.0;
      for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < kvalfug::kDispCount[i]; ++j) {
          zd += (j + 1) * kvalfug::kDisp[i][j] * std::pow(ukt, i + 1) * std::pow(eta / 0.7405, j + 1);
        }
      }
      const double z = 1 + zhs + zch + row.m * zd;
      const double rho = 4 * eta / (row.m * h.b[0]);
      EXPECT_NEAR(kvalfug::TMSAFTRES(eta, rec), kPstar * p - rho * (t / 400.0) * z, 1e-13) << row.m << " " << eta;
    }
  }
  // Perturbed chain, one component: Z = 1 - (m - 1)(g - 1) + rho m^2 (b g - a/kT)
  // with g = (1 - eta/2)/(1 - eta)^3; with m = 1 the chain term vanishes.
  for (double m : {1.0, 3.0}) {
    std::vector<double> rec{0.75, kPstar * 200.0, 1.0, 1.0, 1.0, m, 1.7, 2.3};
    for (double eta : {0.0, 0.02, 0.4}) {
      const double g = (1 - eta / 2) / std::pow(1 - eta, 3), rho = 4 * eta / (m * 1.7);
      const double z = 1 - (m - 1) * (g - 1) + rho * m * m * (1.7 * g - 2.3);
      EXPECT_NEAR(kvalfug::TMPHSCRES(eta, rec), kPstar * 200.0 - rho * 0.75 * z, 1e-13) << m << " " << eta;
    }
  }
  // A component with x = 0 enters no sum, whatever its parameters.
  std::vector<double> rec2{0.75, 0.01, 2.0, 3.0, 1.0, 0.0, 2.0, 1e300, 1.7, 1e300, 1e300, 0.5, 1e300, 1e300};
  std::vector<double> rec1{0.75, 0.01, 1.0, 1.0, 1.0, 2.0, 1.7, 0.5};
  EXPECT_DOUBLE_EQ(kvalfug::TMPHSCRES(0.2, rec2), kvalfug::TMPHSCRES(0.2, rec1));
}

TEST_F(HscTest, SingleSegmentWithoutAttractionIsCarnahanStarling) {
  // c = 1, no attraction: Z = 1 + (4 eta - 2 eta^2)/(1 - eta)^3 at the density
  // the kernel found, to within the precision of the contact-value exponent.
  // (The perturbed chain has no such limit: its co-volume vanishes with its
  // attraction as T/eps grows; its residual is checked above.)
  {
    HscCase h(true, 1);
    h.m[0] = 1.0;
    h.sigma[0] = 0.9;
    h.d1[0] = 0.0;
    h.c[0] = 0.0;
    for (double p : {5e3, 2e5}) {
      const double t = 300.0;
      const auto& out = h.run(t, p, {1.0}, 2, 1);
      const double rho = kPstar * p / ((t / 400.0) * out.z);
      const double eta = rho * h.b[0] / 4.0;
      EXPECT_NEAR(out.z, 1 + (4 * eta - 2 * eta * eta) / std::pow(1 - eta, 3), 1e-6 * out.z) << p;
      EXPECT_GT(eta, 1e-3);
    }
  }
}

namespace {

struct FdCase {
  const char* what;
  bool saft;
  double t, p;
  std::vector<double> y;
  int phase;
};

HscCase make_case(bool saft) {
  HscCase h = HscCase::hr({kvtest::kMethane, kvtest::kPropane, kvtest::kButane, kvtest::kHexane}, 300.0);
  if (!saft) {
    // Perturbed chain: the same sizes, segment energies eps = u0/k.
    h.saft = false;
  }
  return h;
}

}  // namespace

TEST_F(HscTest, EveryDerivativeAgainstCentralDifferences) {
  const FdCase cases[] = {
      {"SAFT vapour", true, 320.0, 800.0, {0.7, 0.2, 0.1, 0.0}, 1},
      {"SAFT liquid", true, 300.0, 3000.0, {0.05, 0.15, 0.3, 0.5}, 2},
      {"PHSC vapour", false, 330.0, 600.0, {0.6, 0.3, 0.1, 0.0}, 1},
      {"PHSC liquid", false, 300.0, 3000.0, {0.05, 0.15, 0.3, 0.5}, 2},
  };
  for (const FdCase& c : cases) {
    SCOPED_TRACE(c.what);
    HscCase h = make_case(c.saft);
    const int n = h.nc;
    auto state = [&](double t, double p, const std::vector<double>& y) {
      const auto& o = h.run(t, p, y, c.phase, 4);
      struct S {
        double z, hr, sr, cpr;
        std::vector<double> lnphi, dt, dp, dn, dnz;
        double dzdt, dzdp;
      };
      return S{o.z, o.hr, o.sr, o.cpr, h.lnphi, h.dlnphidt, h.dlnphidp, h.dlnphidn, h.dnzdn, o.dzdt, o.dzdp};
    };
    const auto s0 = state(c.t, c.p, c.y);
    const double ht = 1e-4 * c.t, hp = 1e-4 * c.p;
    const auto tu = state(c.t + ht, c.p, c.y), td = state(c.t - ht, c.p, c.y);
    const auto pu = state(c.t, c.p + hp, c.y), pd = state(c.t, c.p - hp, c.y);
    EXPECT_NEAR(s0.dzdt, (tu.z - td.z) / (2 * ht), 1e-6 * std::fabs(s0.z) / c.t * 100);
    EXPECT_NEAR(s0.dzdp, (pu.z - pd.z) / (2 * hp), 1e-6 * std::fabs(s0.z) / c.p * 100);
    double gr = 0.0, dgdt = 0.0, dgdp = 0.0;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(s0.dt[i], (tu.lnphi[i] - td.lnphi[i]) / (2 * ht), 1e-7) << i;
      EXPECT_NEAR(s0.dp[i], (pu.lnphi[i] - pd.lnphi[i]) / (2 * hp), 1e-9) << i;
      gr += c.y[i] * s0.lnphi[i];
      dgdt += c.y[i] * s0.dt[i];
      dgdp += c.y[i] * s0.dp[i];
    }
    // Identities whatever the model: HR/RT = -T d(G^R/RT)/dT, (Z - 1)/P = d(G^R/RT)/dP,
    // SR/R + ln(P/Pref) = HR/RT - G^R/RT, CpR/R = d(T HR/RT)/dT.
    EXPECT_NEAR(s0.hr, -c.t * dgdt, 1e-9);
    EXPECT_NEAR((s0.z - 1) / c.p, dgdp, 1e-12);
    EXPECT_NEAR(s0.sr + std::log(c.p / 101.325), s0.hr - gr, 1e-10);
    EXPECT_NEAR(s0.cpr, ((c.t + ht) * tu.hr - (c.t - ht) * td.hr) / (2 * ht), 1e-5 * std::fmax(1.0, std::fabs(s0.cpr)));
    // Composition: n d ln phi_i/dn_j at constant T and P, symmetric, rows sum
    // to 0 with the mole fractions; entries only for present components.
    for (int j = 0; j < n; ++j) {
      if (c.y[j] == 0.0) continue;
      const double hn = 1e-5;
      std::vector<double> yu = c.y, yd = c.y;
      yu[j] += hn;
      yd[j] -= hn;
      const double su = 1 + hn, sd = 1 - hn;
      for (double& v : yu) v /= su;
      for (double& v : yd) v /= sd;
      const auto nu = state(c.t, c.p, yu), nd = state(c.t, c.p, yd);
      double gd = 0.0;
      for (int i = 0; i < n; ++i) {
        if (c.y[i] == 0.0) continue;
        // 1e-6: the kernel's contact values use the exponent 0.3333333432674408, the
        // root search exact cube roots, so a dense liquid's state sits slightly off P.
        EXPECT_NEAR(s0.dn[j * n + i], (nu.lnphi[i] - nd.lnphi[i]) / (2 * hn), 1e-6) << i << " " << j;
        EXPECT_NEAR(s0.dn[j * n + i], s0.dn[i * n + j], 1e-12);
        gd += c.y[i] * s0.dn[j * n + i];
      }
      EXPECT_NEAR(gd, 0.0, 1e-11);
    }
  }
}

TEST_F(HscTest, LnPhiVanishesAsPressureGoesToZero) {
  for (bool saft : {true, false}) {
    HscCase h = make_case(saft);
    const std::vector<double> y{0.4, 0.3, 0.2, 0.1};
    std::vector<double> l1, l2;
    h.run(300.0, 1e-3, y, 1, 1);
    l1 = h.lnphi;
    h.run(300.0, 2e-3, y, 1, 1);
    l2 = h.lnphi;
    for (int i = 0; i < 4; ++i) {
      EXPECT_LT(std::fabs(l1[i]), 1e-5) << saft << i;
      // The virial limit: ln phi grows in proportion to P.
      EXPECT_NEAR(l2[i] / l1[i], 2.0, 1e-4) << saft << i;
    }
  }
}

TEST_F(HscTest, ZeroFractions) {
  // A component with y = 0 gets its ln phi at infinite dilution (the limit of a trace amount) and no
  // composition-derivative entries.
  HscCase h = make_case(true);
  std::vector<double> y{0.6, 0.4, 0.0, 0.0};
  for (double& v : h.dlnphidn) v = -7.0;
  h.run(300.0, 500.0, y, 1, 4);
  const std::vector<double> l0 = h.lnphi, d0 = h.dlnphidn;
  std::vector<double> yt{0.6 * (1 - 1e-9), 0.4 * (1 - 1e-9), 1e-9, 0.0};
  h.run(300.0, 500.0, yt, 1, 1);
  EXPECT_NEAR(l0[2], h.lnphi[2], 1e-7);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(d0[2 * 4 + i], -7.0);
    EXPECT_EQ(d0[i * 4 + 3], -7.0);
  }
}

TEST_F(HscTest, TemperatureCacheRules) {
  HscCase h = make_case(true);
  const std::vector<double> y{0.4, 0.3, 0.2, 0.1};
  h.run(300.0, 500.0, y, 1, 1);
  const std::vector<double> ref = h.lnphi;
  // Same T: the pair arrays are not refreshed (a spoiled array shows through).
  const std::vector<double> keep = h.e;
  for (double& v : h.e) v *= 2.0;
  h.run(300.0, 500.0, y, 1, 1);
  EXPECT_GT(std::fabs(h.lnphi[0] - ref[0]), 1e-3);
  // The flash start forgets the cached T*: the next call refreshes.
  kvalfug::HSCTRESET();
  h.run(300.0, 500.0, y, 1, 1);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(h.lnphi[i], ref[i]);
  EXPECT_EQ(h.e, keep);
  // A perturbed-chain call at the same T does not leave a fresh SAFT area stale.
  HscCase q = make_case(false);
  kvalfug::HSCTRESET();
  q.run(300.0, 500.0, y, 1, 1);
  HscCase h2 = make_case(true);
  h2.run(300.0, 500.0, y, 1, 1);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(h2.lnphi[i], ref[i]);
}
