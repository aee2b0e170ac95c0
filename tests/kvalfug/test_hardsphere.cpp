// Hard-sphere-chain equations of state: the packing-fraction search and its
// cache, the pair routines, the residuals against the published pure-fluid
// equations, and the kernels' derivatives and limits.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <vector>

#include "hsccase.h"
#include "kvalfug/hsckern.h"
#include "kvalfug/hsroot.h"
#include "kvalfug/tmhardsph.h"

using kvtest::HscCase;

namespace {

constexpr double kPstar = 64.0 / 5522648.0;  // reduced pressure per kPa
// The Boltzmann constant of the kernels' reduced units (k 400 K = 5522648 kPa
// A^3, J/K) and the gas constant that goes with it (J/(mol K)).
constexpr double kBoltzmann = 5522648.0e3 * 1e-30 / 400.0;
constexpr double kGas = kvtest::kAvogadro * kBoltzmann;

// The dispersion constants D_ij of Chen and Kreglewski (Ber. Bunsenges. Phys.
// Chem. 81 (1977) 1048) as tabulated by Huang and Radosz (Ind. Eng. Chem. Res.
// 29 (1990) 2284): kD[i - 1][j - 1] multiplies (u/kT)^i (eta/tau)^j.
constexpr double kD[4][9] = {
    {-8.8043, 4.164627, -48.203555, 140.4362, -195.23339, 113.515},
    {2.9396, -6.0865383, 40.137956, -76.230797, -133.70055, 860.25349, -1535.3224, 1221.4261, -409.10539},
    {-2.8225, 4.7600148, 11.257177, -66.382743, 69.248785},
    {0.34, -3.1875014, 12.231796, -12.110681}};
constexpr int kDn[4] = {6, 9, 5, 4};

// A^R/(nRT) of the SAFT of Huang and Radosz for a pure component at T (K) and
// molar density rho (mol/cm3), in their own variables: segment volume
// v0 = v00 (1 - 0.12 exp(-3 u0/kT))^3, eta = tau rho m v0, u/k = (u0/k)(1 + e/kT),
// a = m (4 eta - 3 eta^2)/(1 - eta)^2 + (1 - m) ln((1 - eta/2)/(1 - eta)^3)
//   + m sum_ij D_ij (u/kT)^i (eta/tau)^j.
// Written for complex arguments too, so that derivatives come by the complex step.
template <class N>
N hr_ares(const kvtest::HrSaft& c, N t, N rho) {
  using std::exp;
  using std::log;
  const N d = 1.0 - 0.12 * exp(-3.0 * c.u0 / t);
  const N eta = kvtest::kTau * c.m * c.v00 * rho * d * d * d;
  const N om = 1.0 - eta;
  const N ukt = c.u0 * (1.0 + c.e / t) / t;
  N a = c.m * (4.0 * eta - 3.0 * eta * eta) / (om * om) + (1.0 - c.m) * log((1.0 - 0.5 * eta) / (om * om * om));
  N un = 1.0;
  for (int i = 0; i < 4; ++i) {
    un *= ukt;
    N xk = 1.0;
    for (int j = 0; j < kDn[i]; ++j) {
      xk *= eta / kvtest::kTau;
      a += c.m * kD[i][j] * un * xk;
    }
  }
  return a;
}

// A residual Helmholtz energy a(T, rho) with its Z = 1 + rho da/drho and
// At = T da/dT at constant rho by the complex step (exact to rounding).
template <class F>
struct ComplexStep {
  F f;
  static constexpr double kH = 1e-30;
  double a(double t, double rho) const { return f(std::complex<double>(t), std::complex<double>(rho)).real(); }
  double z(double t, double rho) const {
    return 1.0 + f(std::complex<double>(t), std::complex<double>(rho, rho * kH)).imag() / kH;
  }
  double at(double t, double rho) const {
    return f(std::complex<double>(t, t * kH), std::complex<double>(rho)).imag() / kH;
  }
  // Density of the phase at T and P (kPa), from P = rho R T Z (rho in mol per
  // unit volume, vol the volume unit in m3): the largest root below close
  // packing for the liquid (phase 2), the smallest for the vapour (phase 1),
  // where the pressure rises through P, bracketed by a scan in
  // eta = rho/rhomax and bisected to the last bit.
  double density(double t, double p, int phase, double rhomax, double vol) const {
    auto excess = [&](double eta) { return eta * rhomax / vol * kGas * t * z(t, eta * rhomax) - 1e3 * p; };
    double lo = 0.74, hi = 0.74;
    if (phase == 2) {
      do {
        hi = lo;
        lo -= 1e-3;
      } while (lo > 0.0 && !(excess(lo) < 0.0 && excess(hi) > 0.0));
    } else {
      lo = hi = 1e-12;
      while (excess(hi) < 0.0) hi *= 1.01;
      lo = hi / 1.01;
    }
    for (int k = 0; k < 200; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (excess(mid) > 0.0 ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi) * rhomax;
  }
};
// (Aggregate deduction of the lambda's type, which clang 14 does not do.)
template <class F>
ComplexStep(F) -> ComplexStep<F>;

// Residuals of known roots for the search: rec[2] is the root, f = (r - eta)(1 + eta).
double linear_root(double eta, std::span<const double> rec) { return (rec[2] - eta) * (1.0 + eta); }
double no_root(double eta, std::span<const double>) { return 1.0 + eta * eta; }

// A pure perturbed hard-sphere chain of Song, Lambert and Prausnitz (Ind.
// Eng. Chem. Res. 33 (1994) 1047): eps/k (K), segment diameter sigma (A) and
// segments r, with a = (2 pi/3) sigma^3 eps Fa(kT/eps), b = (2 pi/3) sigma^3
// Fb(kT/eps) and their universal functions Fa, Fb.
struct Phsc {
  double eps, sigma, r;
};

// Per mole of segments (cm3/mol): (2 pi/3) sigma^3 NA.
double phsc_b0(const Phsc& c) {
  return 2.0 * std::numbers::pi / 3.0 * c.sigma * c.sigma * c.sigma * 1e-24 * kvtest::kAvogadro;
}

// The universal functions at x = kT/eps.
template <class N>
N phsc_fa(N x) {
  using std::exp;
  using std::sqrt;
  return 1.8681 * exp(-0.0619 * x) + 0.6715 * exp(-1.7317 * x * sqrt(x));
}
template <class N>
N phsc_fb(N x) {
  using std::exp;
  using std::sqrt;
  return 0.7303 * exp(-0.1649 * sqrt(x)) + 0.2697 * exp(-2.3973 * x * sqrt(x));
}

// Its A^R/(nRT) at T (K) and rho (mol/cm3), eta = r b rho/4: the Carnahan-
// Starling spheres, the chain term whose density derivative gives the
// published -(r - 1)(g - 1) with g = (1 - eta/2)/(1 - eta)^3, and -r^2 (a/kT) rho.
template <class N>
N phsc_ares(const Phsc& c, N t, N rho) {
  using std::log;
  const N x = t / c.eps;
  const double b0 = phsc_b0(c);
  const N eta = c.r * b0 * phsc_fb(x) * rho / 4.0, om = 1.0 - eta;
  return c.r * (4.0 * eta - 3.0 * eta * eta) / (om * om) -
         (c.r - 1.0) * (-log(om) + 1.5 * eta / om + 0.25 * eta * eta / (om * om)) -
         c.r * c.r * (b0 * phsc_fa(x) / x) * rho;
}

class HscTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kvalfug::HSCTRESET();
    kvalfug::MULLERERR = 0;
  }
};

}  // namespace

TEST_F(HscTest, RootSearchFallbacks) {
  using kvalfug::TMHSROOT;
  // Liquid search from 0.45 for a single root at 0.3, p >= 0.5: found.
  std::vector<double> rec{1.0, 1.0, 0.3};
  EXPECT_NEAR(TMHSROOT(linear_root, rec, 2), 0.3, 1e-14);
  // A vapour search (p >= 0.5) landing on the root the liquid search finds too,
  // the only one: the fluid is one phase and the vapour takes that root.
  rec[2] = 0.30005;
  EXPECT_NEAR(TMHSROOT(linear_root, rec, 1), 0.30005, 1e-14);
  // p < 0.5: the vapour keeps its root; a liquid search landing on the root
  // the vapour search finds too, the only one, takes it.
  rec = {1.0, 0.1, 0.02};
  EXPECT_NEAR(TMHSROOT(linear_root, rec, 1), 0.02, 1e-14);
  rec[2] = 0.02005;
  EXPECT_NEAR(TMHSROOT(linear_root, rec, 2), 0.02005, 1e-14);
  // Out of range: a root above close packing (0.7405) is no fluid's, for
  // either phase; a negative vapour root.
  rec = {1.0, 1.0, 0.8};
  EXPECT_EQ(TMHSROOT(linear_root, rec, 2), 0.45);
  rec[1] = 0.1;
  EXPECT_EQ(TMHSROOT(linear_root, rec, 1), 1e-4);
  rec = {1.0, 0.1, -0.01};
  EXPECT_EQ(TMHSROOT(linear_root, rec, 1), 1e-6);
  // No root within 100 iterations: error 110, marker in the start slot, fallbacks.
  rec = {1.0, 0.1, 0.2};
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

TEST_F(HscTest, ASearchLandingOnTheOtherPhasesRootTakesThePhasesOwnRoot) {
  // f = -(eta - 0.4)(eta - 0.44)(eta - 0.6): vapour root 0.4, the unstable
  // middle root 0.44 (where both searches land) and liquid root 0.6. The
  // second phase's search lands on the root the first phase's search finds
  // too; the phase's own root is found by deflation.
  auto cubic = [](double eta, std::span<const double>) { return -(eta - 0.4) * (eta - 0.44) * (eta - 0.6); };
  struct Case {
    double p;
    int first, second;
    double own;
  };
  for (const Case& c : {Case{0.1, 1, 2, 0.6}, Case{1.0, 2, 1, 0.4}}) {
    const std::vector<double> rec{1.0, c.p};
    EXPECT_NEAR(kvalfug::TMHSROOT(cubic, rec, c.first), 0.44, 1e-12) << c.p;
    EXPECT_NEAR(kvalfug::TMHSROOT(cubic, rec, c.second), c.own, 1e-12) << c.p;
  }
}

TEST_F(HscTest, AnswerDoesNotDependOnTheCallsBefore) {
  // Methane/propane/n-butane: a request answers the same, to the bit, in a
  // fresh process and after other requests: a twin request of the other
  // phase at a nearby state whose root lies within 1e-4 of this state's,
  // a liquid-like state (250 K, 3000 kPa) and a vapour-like state (400 K,
  // 100 kPa). Each state has a single root where the pressure rises through
  // the one asked for, and the phase answers it, whichever phase is asked: the
  // liquid has it for its own at 250 and 300 K, where it lies past the loop of
  // the vapour branch; at 400 K and 2003 kPa it is gas-like and near the
  // mixture's critical point (400 K, 10,000 kPa, 0.34/0.33/0.33) the two
  // phases' searches find the same root, and the liquid, having none of its
  // own, takes it. At or above the reduced pressure 0.5 (300 K, 50,000 kPa)
  // the vapour search lands on the dense root and takes it; at 190 K and
  // 15,000 kPa the vapour search finds no root, and at 210 K and 7000 kPa
  // (0.9029/0.0682/0.0289) one beyond close packing: the vapour takes the
  // root the liquid search finds.
  HscCase h = HscCase::hr({kvtest::kMethane, kvtest::kPropane, kvtest::kButane});
  using Y = std::vector<double>;
  const Y heavy{0.05, 0.45, 0.5}, feed{0.34, 0.33, 0.33};
  struct Request {
    double t, p;
    Y y;
    int phase;
  };
  struct Case {
    Request ask, twin;
  };
  const Case cases[] = {
      {{250.0, 3000.0, heavy, 2}, {250.0, 2997.0, heavy, 1}},
      {{300.0, 6003.0, heavy, 2}, {300.0, 6000.0, heavy, 1}},
      {{400.0, 2003.0, heavy, 2}, {400.0, 2000.0, heavy, 1}},
      {{400.0, 10000.0, feed, 2}, {400.0, 10000.0, {0.340211, 0.3299, 0.329889}, 1}},
      {{300.0, 50000.0, heavy, 1}, {300.0, 49997.0, heavy, 2}},
      {{190.0, 15000.0, feed, 1}, {190.0, 14997.0, feed, 2}},
      {{210.0, 7000.0, {0.902901, 0.0682391, 0.02886}, 1}, {210.0, 6997.0, {0.902901, 0.0682391, 0.02886}, 2}},
  };
  const Request others[] = {{250.0, 3000.0, heavy, 2}, {400.0, 100.0, heavy, 1}};
  for (const Case& c : cases) {
    const Request& q = c.ask;
    SCOPED_TRACE(std::to_string(q.t) + " K " + std::to_string(q.p) + " kPa phase " + std::to_string(q.phase));
    const double zfresh = h.run(q.t, q.p, q.y, q.phase, 1).z;
    const Y lnfresh = h.lnphi;
    // The packing fraction behind Z: P* = rho T* Z, eta = rho (sum y_i m_i b_ii)/4.
    double s3 = 0.0;
    for (int i = 0; i < 3; ++i) s3 += q.y[i] * h.m[i] * h.b[kvalfug::hscpair(i, i)];
    const double ps = kPstar * q.p, ts = q.t / 400.0;
    // Roots of the residual on a grid below close packing where it falls
    // (the pressure rises through P): one.
    std::vector<double> roots;
    for (double e = 1e-4; e < 0.7405; e += 1e-4) {
      if (kvalfug::TMSAFTRES(e - 1e-4, h.rec) > 0.0 && !(kvalfug::TMSAFTRES(e, h.rec) > 0.0)) roots.push_back(e);
    }
    ASSERT_EQ(roots.size(), 1u);
    // At a root Z = P*/(rho T*), which gives eta back from Z.
    const double eta = ps / (ts * zfresh) * s3 / 4.0;
    EXPECT_NEAR(kvalfug::TMSAFTRES(eta, h.rec), 0.0, 1e-5);
    EXPECT_NEAR(eta, roots[0], 1e-4);
    for (const Request& before : {c.twin, others[0], others[1]}) {
      h.run(before.t, before.p, before.y, before.phase, 1);
      EXPECT_EQ(h.run(q.t, q.p, q.y, q.phase, 1).z, zfresh) << before.t << " K " << before.p << " kPa";
      EXPECT_EQ(h.lnphi, lnfresh) << before.t << " K " << before.p << " kPa";
    }
  }
}

TEST_F(HscTest, PairRoutinesAndTheirTemperatureDerivatives) {
  // SAFT: e_ii = 0 gives the diameter factor 0.88 and no temperature dependence;
  // equal pure diameters give b_ij = b_ii.
  {
    std::vector<double> e{0.0, 0.0, 0.0}, sigma{0.9, 0.0, 0.9}, c{10.0, 10.0}, b(3), tb(3), ttb(3), u(3), tu(3),
        ttu(3);
    kvalfug::TMSAFTPAIR(250.0, 2, e, sigma, c, b, tb, ttb, u, tu, ttu);
    EXPECT_NEAR(b[0], 2.0 * std::numbers::pi / 3.0 * std::pow(0.9 * 0.88, 3), 1e-15);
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
  std::vector<double> e{190.29, 194.0, 202.72}, sigma{0.92, 0.86, 0.80}, c{1.0, 40.0};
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
  // Pure n-butane and methane at the normal boiling point of propane and at
  // 300 K: Z of Huang and Radosz evaluated here,
  // Z = 1 + m (4 eta - 2 eta^2)/(1 - eta)^3 + (1 - m)(5 eta/2 - eta^2)/((1 - eta)(1 - eta/2))
  //       + m sum_ij j D_ij (u/kT)^i (eta/tau)^j, u/kT = (u0/kT)(1 + e/T),
  // against the residual P* - rho T* Z with rho = 4 eta/(m b).
  for (double t : {231.04, 300.0}) {
    for (const kvtest::HrSaft& row : {kvtest::kButane, kvtest::kMethane}) {
      HscCase h = HscCase::hr({row});
      kvalfug::TMSAFTPAIR(t, 1, h.d1, h.sigma, h.c, h.b, h.tb, h.ttb, h.e, h.te, h.tte);
      const double ukt = row.u0 * (1.0 + row.e / t) / t;
      EXPECT_NEAR(h.e[0], ukt, 1e-14) << t;
      const double p = 500.0;
      std::vector<double> rec{t / 400.0, kPstar * p, 1.0, 1.0, 1.0, row.m, h.b[0], h.e[0], h.sigma[0]};
      for (double eta : {0.0, 1e-3, 0.05, 0.3, 0.45}) {
        const double zhs = row.m * (4 * eta - 2 * eta * eta) / std::pow(1 - eta, 3);
        const double zch = (1 - row.m) * (2.5 * eta - eta * eta) / ((1 - eta) * (1 - 0.5 * eta));
        double zd = 0.0;
        for (int i = 0; i < 4; ++i) {
          for (int j = 0; j < kDn[i]; ++j) {
            zd += (j + 1) * kD[i][j] * std::pow(ukt, i + 1) * std::pow(eta / kvtest::kTau, j + 1);
          }
        }
        const double z = 1 + zhs + zch + row.m * zd;
        const double rho = 4 * eta / (row.m * h.b[0]);
        EXPECT_NEAR(kvalfug::TMSAFTRES(eta, rec), kPstar * p - rho * (t / 400.0) * z, 1e-12)
            << t << " " << row.m << " " << eta;
      }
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

// The SAFT kernel on one component against the equations of Huang and
// Radosz evaluated here in their own molar variables, with the density solved
// here: molar volume (so Z), the residual Helmholtz energy (from ln phi =
// a + Z - 1 - ln Z) and HR/RT = Z - 1 - T da/dT, at the root of the phase the
// kernel is asked for. The liquid of propane at its normal boiling point
// (231.04 K, CRC Handbook) is the state at which a dispersion energy with the
// wrong temperature dependence showed.
TEST_F(HscTest, HrSaftPureFluidAgainstAnIndependentEvaluation) {
  struct Case {
    const char* what;
    kvtest::HrSaft row;
    double t, p;
    int phase;
    double vtol = 1e-10;  // the volumes
  };
  const Case cases[] = {
      {"propane liquid at its boiling point", kvtest::kPropane, 231.04, 101.325, 2},
      {"propane vapour at its boiling point", kvtest::kPropane, 231.04, 101.325, 1},
      {"propane vapour", kvtest::kPropane, 350.0, 2000.0, 1},
      {"n-butane compressed liquid", kvtest::kButane, 300.0, 3000.0, 2},
      {"methane liquid (e/k = 1 K)", kvtest::kMethane, 150.0, 2000.0, 2},
      {"n-hexane liquid", kvtest::kHexane, 250.0, 101.325, 2},
      // The vapour asked for where the fluid has its liquid root alone: the
      // searches ran to a negative packing fraction (methane) and answered a
      // near-ideal gas, Z = 0.99998, at 5.6 and 10 MPa.
      {"methane vapour asked for at 110 K, 5623 kPa", kvtest::kMethane, 110.0, 5623.41, 1},
      {"propane vapour asked for at 100 K, 10 MPa", kvtest::kPropane, 100.0, 10000.0, 1},
      // Here the vapour branch's pressure peaks 1 % below P (at a packing
      // fraction of 0.004): the search took that peak, within its absolute
      // tolerance, for a root and answered a vapour at Z = 0.53. The liquid's
      // Z = 0.0045 is the sum of dispersion terms near 1e4: 1e-12 apart.
      {"n-butane vapour asked for at 100 K, 56 kPa", kvtest::kButane, 100.0, 56.0, 1, 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const kvtest::HrSaft row = c.row;
    const ComplexStep hr{[row](auto t, auto rho) { return hr_ares(row, t, rho); }};
    const double d = 1.0 - 0.12 * std::exp(-3.0 * row.u0 / c.t);
    const double rho = hr.density(c.t, c.p, c.phase, 1.0 / (kvtest::kTau * row.m * row.v00 * d * d * d), 1e-6);
    const double vol = 1e-3 / rho;  // m3/kmol
    const double a = hr.a(c.t, rho), z = hr.z(c.t, rho), hdep = z - 1.0 - hr.at(c.t, rho);
    EXPECT_NEAR(z * kGas * c.t * rho * 1e6 / (1e3 * c.p), 1.0, 1e-10);  // the root found here

    HscCase h = HscCase::hr({row});
    const kvalfug::HscOut& out = h.run(c.t, c.p, {1.0}, c.phase, 2);
    const double volk = out.z * kGas * c.t / c.p;
    EXPECT_NEAR(volk / vol, 1.0, c.vtol) << volk << " " << vol;
    EXPECT_NEAR(h.lnphi[0] - out.z + 1.0 + std::log(out.z), a, 1e-10 * std::fmax(1.0, std::fabs(a)));
    EXPECT_NEAR(out.hr, hdep, 1e-10 * std::fmax(1.0, std::fabs(hdep)));
  }
}

// Saturated liquid molar volumes at the normal boiling points (CRC Handbook:
// methane 111.65 K, propane 231.04 K, n-butane 272.65 K, n-hexane 341.87 K)
// against DIPPR equation 105, rho = C1/C2^(1 + (1 - T/C3)^C4) kmol/m3, with
// the constants of Perry's Chemical Engineers' Handbook, 8th ed., Section 2,
// Densities of Inorganic and Organic Liquids. Huang and Radosz fitted their
// parameters to saturated liquid densities and vapour pressures; with them
// the liquids come out 0.2 % (methane) to 2.4 % (n-butane) too dense, held
// here to 3 %. (A dispersion energy that followed 1/T^2 made propane 14 %
// too dense.)
TEST_F(HscTest, HrSaftSaturatedLiquidVolumesAgainstMeasured) {
  struct Case {
    kvtest::HrSaft row;
    double tb, c1, c2, c3, c4;
  };
  const Case cases[] = {
      {kvtest::kMethane, 111.65, 2.9214, 0.28976, 190.56, 0.28881},
      {kvtest::kPropane, 231.04, 1.3757, 0.27453, 369.83, 0.29359},
      {kvtest::kButane, 272.65, 1.0677, 0.27188, 425.12, 0.28688},
      {kvtest::kHexane, 341.87, 0.70824, 0.26411, 507.6, 0.27537},
  };
  for (const Case& c : cases) {
    const double measured = std::pow(c.c2, 1.0 + std::pow(1.0 - c.tb / c.c3, c.c4)) / c.c1;  // m3/kmol
    HscCase h = HscCase::hr({c.row});
    const double z = h.run(c.tb, 101.325, {1.0}, 2, 1).z;
    EXPECT_NEAR(z * kGas * c.tb / 101.325, measured, 0.03 * measured) << c.tb;
  }
}

// The perturbed-chain kernel on one component against the equations of Song,
// Lambert and Prausnitz evaluated here, the same way; the parameters are the
// test's own (no published set is at hand), propane- and methane-like.
TEST_F(HscTest, PerturbedChainPureFluidAgainstAnIndependentEvaluation) {
  struct Case {
    Phsc par;
    double t, p;
    int phase;
  };
  const Case cases[] = {
      {{230.0, 3.6, 1.9}, 231.04, 101.325, 2},
      {{230.0, 3.6, 1.9}, 231.04, 101.325, 1},
      {{245.0, 3.7, 2.3}, 300.0, 5000.0, 2},
      {{180.0, 3.7, 1.0}, 150.0, 3000.0, 2},
  };
  for (const Case& c : cases) {
    const Phsc par = c.par;
    SCOPED_TRACE(::testing::Message() << par.r << " " << c.t << " " << c.phase);
    const ComplexStep ph{[par](auto t, auto rho) { return phsc_ares(par, t, rho); }};
    const double x = c.t / par.eps, b = phsc_b0(par) * phsc_fb(x), akt = phsc_b0(par) * phsc_fa(x) / x;
    const double rho = ph.density(c.t, c.p, c.phase, 4.0 / (par.r * b), 1e-6);
    const double a = ph.a(c.t, rho), z = ph.z(c.t, rho), hdep = z - 1.0 - ph.at(c.t, rho);
    // The chain term of a against the published Z = 1 + r^2 b rho g - (r - 1)(g - 1) - r^2 (a/kT) rho.
    const double eta = par.r * b * rho / 4.0, g = (1.0 - eta / 2.0) / std::pow(1.0 - eta, 3);
    EXPECT_NEAR(z, 1.0 + par.r * par.r * (b * g - akt) * rho - (par.r - 1.0) * (g - 1.0), 1e-12);
    HscCase h(false, 1);
    h.d1[0] = par.eps;
    h.sigma[0] = par.sigma / 4.0;
    h.m[0] = par.r;
    const kvalfug::HscOut& out = h.run(c.t, c.p, {1.0}, c.phase, 2);
    EXPECT_NEAR(out.z / z, 1.0, 1e-10);
    EXPECT_NEAR(h.lnphi[0] - out.z + 1.0 + std::log(out.z), a, 1e-10 * std::fmax(1.0, std::fabs(a)));
    EXPECT_NEAR(out.hr, hdep, 1e-10 * std::fmax(1.0, std::fabs(hdep)));
  }
}

TEST_F(HscTest, SingleSegmentWithoutAttractionIsCarnahanStarling) {
  // c = 1, no attraction: Z = 1 + (4 eta - 2 eta^2)/(1 - eta)^3 at the density
  // the kernel found, to within the precision of the contact-value exponent.
  // The state has one root, which the vapour holds below the reduced
  // pressure 0.5 (5000 kPa) and the liquid at or above it (200,000 kPa);
  // the other phase has no root of its own and takes the same root.
  // (The perturbed chain has no such limit: its co-volume vanishes with its
  // attraction as T/eps grows; its residual is checked above.)
  {
    HscCase h(true, 1);
    h.m[0] = 1.0;
    h.sigma[0] = 0.9;
    h.d1[0] = 0.0;
    h.c[0] = 0.0;
    auto cs = [](double eta) { return 1 + (4 * eta - 2 * eta * eta) / std::pow(1 - eta, 3); };
    struct Case {
      double p;
      int rooted, other;
    };
    for (const Case& c : {Case{5e3, 1, 2}, Case{2e5, 2, 1}}) {
      const double t = 300.0;
      const auto& out = h.run(t, c.p, {1.0}, c.rooted, 1);
      const double rho = kPstar * c.p / ((t / 400.0) * out.z);
      const double eta = rho * h.b[0] / 4.0;
      EXPECT_NEAR(out.z, cs(eta), 1e-6 * out.z) << c.p;
      EXPECT_GT(eta, 1e-3);
      EXPECT_NEAR(h.run(t, c.p, {1.0}, c.other, 1).z, cs(eta), 1e-6 * cs(eta)) << c.p;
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
  HscCase h = HscCase::hr({kvtest::kMethane, kvtest::kPropane, kvtest::kButane, kvtest::kHexane});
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
        EXPECT_NEAR(s0.dn[j * n + i], (nu.lnphi[i] - nd.lnphi[i]) / (2 * hn), 1e-8) << i << " " << j;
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
