// The Benedict-Webb-Rubin-Starling method: the root against the published
// equation evaluated here, liquid densities against published real-fluid
// correlations, ln phi against the isotherm integral of Z, the departures
// against temperature differences of ln phi, the derivatives against central
// differences, and the bad input it refuses.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/stop.h"
#include "propmethods/pairmethod.h"

namespace {

// Starling, Fluid Thermodynamic Properties for Light Petroleum Systems, Gulf (1973): the eleven parameters in
// the order B0, A0, C0, gamma, b, a, alpha, c, D0, d, E0 (psia, ft3, lbmol, degR).
using Params = std::array<double, 11>;
const Params kMethane = {0.723251, 7520.29, 2.71092e8, 1.48640, 0.925404, 2574.89, 0.468828, 4.37222e8,
                         1.07737e10, 4.74891e4, 3.01122e10};
const Params kEthane = {0.826059, 13439.3, 29.5195e8, 2.99656, 3.11206, 22404.5, 0.909681, 68.1826e8,
                        25.7477e10, 70.2189e4, 1468.19e10};
const Params kPropane = {0.964762, 18634.7, 79.6178e8, 4.56182, 5.46248, 40066.4, 2.01402, 274.461e8,
                         45.3708e10, 1505.20e4, 2560.53e10};
// Starling (1973) k_ij, stored as K_ij = 1 - k_ij: C1-C2 0.01, C1-C3 0.023, C2-C3 0.0031.

// The four method-data blocks of a mixture (pair factors in the order (2,1), (3,1), (3,2) ...).
struct Blocks {
  std::vector<double> k, par, sqr, cbr;
  propmethods::PairData data() const { return {k, par, sqr, cbr}; }
};

Blocks blocks(const std::vector<Params>& comps, const std::vector<double>& kfac) {
  const auto nc = comps.size();
  Blocks b{kfac.empty() ? std::vector<double>{1.0} : kfac, std::vector<double>(11 * nc),
           std::vector<double>(11 * nc), std::vector<double>(11 * nc)};
  for (std::size_t r = 0; r < 11; ++r) {
    for (std::size_t i = 0; i < nc; ++i) {
      b.par[r * nc + i] = comps[i][r];
      b.sqr[r * nc + i] = std::sqrt(comps[i][r]);
      b.cbr[r * nc + i] = std::cbrt(comps[i][r]);
    }
  }
  return b;
}

// Starling's mixing rules and the published equation, written out here: P (psia) at rho (lbmol/ft3), T (degR).
double bwrs_pressure(const std::vector<Params>& c, const std::vector<double>& x, const std::vector<double>& kij,
                     double rho, double t) {
  const std::size_t n = c.size();
  Params m{};
  double sg = 0.0, cb[11] = {};
  for (std::size_t i = 0; i < n; ++i) {
    m[0] += x[i] * c[i][0];
    sg += x[i] * std::sqrt(c[i][3]);
    for (int r : {4, 5, 6, 7, 9}) cb[r] += x[i] * std::cbrt(c[i][r]);
    for (std::size_t j = 0; j < n; ++j) {
      const double kk = i == j ? 0.0 : kij[i + j - 1];  // the test's pairs: (0,1) -> 0, (0,2) -> 1, (1,2) -> 2
      const double f = 1.0 - kk;
      m[1] += x[i] * x[j] * std::sqrt(c[i][1] * c[j][1]) * f;
      m[2] += x[i] * x[j] * std::sqrt(c[i][2] * c[j][2]) * std::pow(f, 3);
      m[8] += x[i] * x[j] * std::sqrt(c[i][8] * c[j][8]) * std::pow(f, 4);
      m[10] += x[i] * x[j] * std::sqrt(c[i][10] * c[j][10]) * std::pow(f, 5);
    }
  }
  m[3] = sg * sg;
  for (int r : {4, 5, 6, 7, 9}) m[r] = std::pow(cb[r], 3);
  const double R = 10.7335, B0 = m[0], A0 = m[1], C0 = m[2], g = m[3], b = m[4], a = m[5], al = m[6], cc = m[7],
               D0 = m[8], d = m[9], E0 = m[10];
  return rho * R * t + (B0 * R * t - A0 - C0 / (t * t) + D0 / std::pow(t, 3) - E0 / std::pow(t, 4)) * rho * rho +
         (b * R * t - a - d / t) * std::pow(rho, 3) + al * (a + d / t) * std::pow(rho, 6) +
         cc * std::pow(rho, 3) / (t * t) * (1.0 + g * rho * rho) * std::exp(-g * rho * rho);
}

struct PairRun {
  propmethods::PairOut out;
  std::vector<double> lnphi, dlnphidt;
};

PairRun run(const Blocks& b, const std::vector<double>& x, int request, int root, int deriv, double t, double p) {
  PairRun r;
  r.lnphi.assign(x.size(), 0.0);
  r.dlnphidt.assign(x.size(), 0.0);
  r.out.lnphi = r.lnphi;
  r.out.dlnphidt = r.dlnphidt;
  const std::vector<int32_t> flags(x.size(), 1);
  propmethods::PAIRMETHOD(x, static_cast<int32_t>(x.size()), request, root, deriv, flags, t, p, b.data(), r.out);
  return r;
}

const std::vector<Params> kMix = {kMethane, kEthane, kPropane};
const std::vector<double> kMixK = {0.99, 0.977, 0.9969};  // pairs (2,1), (3,1), (3,2)
const std::vector<double> kMixKij = {0.01, 0.023, 0.0031};
const std::vector<double> kMixX = {0.7, 0.2, 0.1};

}  // namespace

TEST(PairMethod, RootSatisfiesThePublishedEquation) {
  // The density behind Z reproduces P through the equation and mixing rules written out above,
  // for pure methane and propane (both roots below Tc) and a three-component mixture.
  struct Case {
    std::vector<Params> c;
    std::vector<double> x, kfac, kij;
    double t, p;
  };
  const std::vector<Case> cases = {{{kMethane}, {1.0}, {}, {}, 150.0, 800.0},
                                   {{kMethane}, {1.0}, {}, {}, 250.0, 10000.0},
                                   {{kPropane}, {1.0}, {}, {}, 300.0, 600.0},
                                   {kMix, kMixX, kMixK, kMixKij, 220.0, 2000.0}};
  for (const Case& c : cases) {
    const Blocks b = blocks(c.c, c.kfac);
    for (int root : {1, 2}) {
      const PairRun r = run(b, c.x, 4, root, 0, c.t, c.p);
      const double t = 1.8 * c.t, p = 0.145038 * c.p, rho = p / (r.out.z * 10.7335 * t);
      EXPECT_NEAR(bwrs_pressure(c.c, c.x, c.kij, rho, t) / p, 1.0, 1e-10) << c.t << " " << c.p << " " << root;
    }
  }
}

TEST(PairMethod, SaturatedLiquidDensityAgainstPublishedCorrelations) {
  // Liquid root at the published vapour pressure (Perry's Handbook 8th ed. Table 2-8, DIPPR eq. 101)
  // against the published saturated-liquid density (Table 'Densities of Inorganic and Organic Liquids',
  // DIPPR eq. 105). Starling's equation reproduces light-hydrocarbon liquid densities within about 1 to 2 %;
  // tolerance 2 %.
  struct Case {
    Params c;
    double t, a1, a2, a3, a4, a5, d1, d2, d3, d4;
  };
  for (const Case& c : {Case{kMethane, 152.5, 39.205, -1324.4, -3.4366, 3.1019e-05, 2, 2.9214, 0.28976, 190.56,
                             0.28881},
                        Case{kPropane, 296.0, 59.078, -3492.6, -6.0669, 1.0919e-05, 2, 1.3757, 0.27453, 369.83,
                             0.29359}}) {
    const double psat = std::exp(c.a1 + c.a2 / c.t + c.a3 * std::log(c.t) + c.a4 * std::pow(c.t, c.a5)) / 1000.0;
    const double rhol = c.d1 / std::pow(c.d2, 1.0 + std::pow(1.0 - c.t / c.d3, c.d4));  // kmol/m3
    const PairRun r = run(blocks({c.c}, {}), {1.0}, 4, 2, 0, c.t, psat);
    const double rho = psat / (r.out.z * 8.314471 * c.t);
    EXPECT_NEAR(rho / rhol, 1.0, 0.02) << c.t;
  }
}

TEST(PairMethod, LnPhiIsTheIsothermIntegralOfZ) {
  // sum x ln phi = integral of (Z - 1)/P dP along the vapour isotherm (Simpson's rule in P), and each ln phi_j
  // is d(n sum x ln phi)/dn_j (a central difference in the amounts).
  for (const auto& [c, x, k, t, p] : {std::tuple{std::vector<Params>{kMethane}, std::vector<double>{1.0},
                                                 std::vector<double>{}, 250.0, 6000.0},
                                      std::tuple{kMix, kMixX, kMixK, 300.0, 4000.0}}) {
    const Blocks b = blocks(c, k);
    const int n = 2000;
    double integral = 0.0;
    for (int i = 0; i <= n; ++i) {
      const double pi = p * (i == 0 ? 1e-9 : double(i) / n);
      const double zm1 = run(b, x, 4, 1, 0, t, pi).out.z - 1.0;
      integral += (i == 0 || i == n ? 1.0 : (i % 2 ? 4.0 : 2.0)) * zm1 / pi;
    }
    integral *= p / n / 3.0;
    const PairRun r = run(b, x, 1, 1, 0, t, p);
    double g = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) g += x[i] * r.lnphi[i];
    EXPECT_NEAR(g, integral, 1e-7) << t;
    for (std::size_t j = 0; j < x.size() && x.size() > 1; ++j) {
      const double h = 1e-5;
      auto ng = [&, &x = x, t = t, p = p](double dn) {
        std::vector<double> nv = x;
        nv[j] += dn;
        double tot = 0.0;
        for (double v : nv) tot += v;
        std::vector<double> xs = nv;
        for (double& v : xs) v /= tot;
        const PairRun q = run(b, xs, 1, 1, 0, t, p);
        double s = 0.0;
        for (std::size_t i = 0; i < x.size(); ++i) s += nv[i] * q.lnphi[i];
        return s;
      };
      EXPECT_NEAR((ng(h) - ng(-h)) / (2 * h), r.lnphi[j], 1e-7) << j;
    }
  }
}

TEST(PairMethod, DeparturesAndDerivativesAgreeWithDifferences) {
  // HR/RT = -T d(sum x ln phi)/dT, (S - S0)/R = HR/RT - sum x ln phi - ln(P/1 atm) - sum x ln x,
  // (Cp - Cp0)/R = d(T HR/RT)/dT, (Cp - Cp0)/R - (Cv - Cv0)/R = (Cp - Cv)/R - 1, and dZ/dT, d ln phi/dT:
  // vapour and liquid of the mixture, a supercritical methane state.
  struct Case {
    std::vector<Params> c;
    std::vector<double> x, k;
    double t, p;
    int root;
  };
  for (const Case& c : {Case{kMix, kMixX, kMixK, 300.0, 3000.0, 1}, Case{kMix, kMixX, kMixK, 160.0, 3000.0, 2},
                        Case{{kMethane}, {1.0}, {}, 250.0, 12000.0, 1}}) {
    const Blocks b = blocks(c.c, c.k);
    const double h = 1e-3;
    auto g = [&](double t) {
      const PairRun r = run(b, c.x, 1, c.root, 0, t, c.p);
      double s = 0.0;
      for (std::size_t i = 0; i < c.x.size(); ++i) s += c.x[i] * r.lnphi[i];
      return s;
    };
    const PairRun h2 = run(b, c.x, 2, c.root, 1, c.t, c.p);
    EXPECT_NEAR(h2.out.hr, -c.t * (g(c.t + h) - g(c.t - h)) / (2 * h), 2e-6);
    const PairRun s3 = run(b, c.x, 3, c.root, 0, c.t, c.p);
    double mix = 0.0;
    for (double v : c.x) mix += v * std::log(v);
    EXPECT_NEAR(s3.out.sr, h2.out.hr - g(c.t) - std::log(c.p / 101.325) - mix, 1e-5);
    const auto thr = [&](double t) { return t * run(b, c.x, 2, c.root, 0, t, c.p).out.hr; };
    EXPECT_NEAR(h2.out.cpr, (thr(c.t + h) - thr(c.t - h)) / (2 * h), 1e-5 * std::fmax(1.0, std::fabs(h2.out.cpr)));
    EXPECT_NEAR(h2.out.cpr - h2.out.cvr, h2.out.cpmcv - 1.0, 1e-10 * std::fmax(1.0, std::fabs(h2.out.cpr)));
    const PairRun z4 = run(b, c.x, 4, c.root, 1, c.t, c.p);
    const double zfd = (run(b, c.x, 4, c.root, 0, c.t + h, c.p).out.z - run(b, c.x, 4, c.root, 0, c.t - h, c.p).out.z) /
                       (2 * h);
    EXPECT_NEAR(z4.out.dzdt, zfd, 1e-8);
    const PairRun l1 = run(b, c.x, 1, c.root, 1, c.t, c.p);
    const PairRun up = run(b, c.x, 1, c.root, 0, c.t + h, c.p), dn = run(b, c.x, 1, c.root, 0, c.t - h, c.p);
    for (std::size_t i = 0; i < c.x.size(); ++i) {
      EXPECT_NEAR(l1.dlnphidt[i], (up.lnphi[i] - dn.lnphi[i]) / (2 * h), 1e-8) << i;
    }
  }
}

TEST(PairMethod, FlagsAndRequestsTouchOnlyWhatTheyName) {
  const Blocks b = blocks(kMix, kMixK);
  propmethods::PairOut out;
  std::vector<double> lnphi(3, 9.0), dl(3, 9.0);
  out.lnphi = lnphi;
  out.dlnphidt = dl;
  out.hr = out.sr = out.dzdt = 7.0;
  const std::vector<int32_t> flags = {1, 0, 1};
  const std::vector<double> x = {0.8, 0.2, 0.0};
  propmethods::PAIRMETHOD(x, 3, 1, 1, 1, flags, 300.0, 2000.0, b.data(), out);
  EXPECT_NE(lnphi[0], 0.0);
  EXPECT_EQ(lnphi[1], 0.0);  // flag 0
  EXPECT_EQ(dl[1], 0.0);
  EXPECT_EQ(lnphi[2], 0.0);  // x = 0
  EXPECT_EQ(out.hr, 7.0);
  EXPECT_EQ(out.sr, 7.0);
  EXPECT_EQ(out.dzdt, 7.0);
  propmethods::PAIRMETHOD(x, 3, 4, 1, 0, flags, 300.0, 2000.0, b.data(), out);
  EXPECT_EQ(out.dzdt, 7.0);
  // A request outside 1 to 4 gives Z alone.
  const double z = out.z;
  out.z = 0.0;
  propmethods::PAIRMETHOD(x, 3, 7, 1, 0, flags, 300.0, 2000.0, b.data(), out);
  EXPECT_EQ(out.z, z);
  EXPECT_EQ(out.hr, 7.0);
}

TEST(PairMethod, SupercriticalIsothermHasOneRoot) {
  // Methane at 300 K (Tr = 1.57): both root kinds give the same density.
  const Blocks b = blocks({kMethane}, {});
  for (double p : {500.0, 5000.0, 30000.0}) {
    EXPECT_DOUBLE_EQ(run(b, {1.0}, 4, 1, 0, 300.0, p).out.z, run(b, {1.0}, 4, 2, 0, 300.0, p).out.z) << p;
  }
}

TEST(PairMethod, SlopeBoundHoldsOverTheInterval) {
  const Blocks b = blocks({kPropane}, {});
  propmethods::PairMix m{};
  const std::vector<double> x = {1.0};
  propmethods::PAIRMIX(x, 1, b.data(), m);
  const auto c = propmethods::PAIRCOEF(m, 1.8 * 300.0, propmethods::kPairR);
  for (auto [lo, hi] : {std::pair{0.0, 0.3}, std::pair{0.3, 0.9}, std::pair{0.0, 2.0}}) {
    const double bound = propmethods::PAIRSLOPEMAX(c, lo, hi);
    for (int i = 0; i <= 200; ++i) {
      double f = 0.0, fp = 0.0;
      propmethods::PAIRPRES(0.0, c, lo + (hi - lo) * i / 200.0, f, fp);
      EXPECT_LE(fp, bound * (1 + 1e-12));
    }
  }
}

TEST(PairMethod, BadInputIsFatal) {
  platform::set_stop_action(platform::throw_on_stop);
  const Blocks b = blocks({kMethane}, {});
  std::vector<double> bad = b.par;
  bad[3] = std::nan("");
  const Blocks nanblk{b.k, bad, b.sqr, b.cbr};
  EXPECT_ANY_THROW(run(b, {1.0}, 4, 1, 0, -1.0, 100.0));
  EXPECT_ANY_THROW(run(b, {1.0}, 4, 1, 0, 300.0, 0.0));
  EXPECT_ANY_THROW(run(b, {0.0}, 4, 1, 0, 300.0, 100.0));
  EXPECT_ANY_THROW(run(b, {1.0}, 4, 3, 0, 300.0, 100.0));
  EXPECT_ANY_THROW(run(nanblk, {1.0}, 4, 1, 0, 300.0, 100.0));
  platform::set_stop_action(nullptr);
}
