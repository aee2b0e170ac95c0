// Vapour dimerisation: the monomer-dimer equilibria against the worked
// values and against the mass balances solved here, and the dimerisation
// method's ln phi, Z and departures against the isotherm integral and
// temperature differences.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "kvalfug/tmdimer.h"
#include "kvalfug/tmdimersolve.h"
#include "platform/stop.h"

namespace {

struct Solved {
  std::vector<double> phi;
  double r = 0.0;
};

Solved solve(std::vector<double> y, std::vector<double> k, double p, int method) {
  const int n = static_cast<int>(y.size());
  Solved s{std::vector<double>(y.size(), -1.0), -1.0};
  std::vector<int32_t> iw(2 * n);
  std::vector<double> w(2 * n + n * n);
  kvalfug::TMDIMERSPLIT(p, method, n, y, k, s.phi, s.r, iw, w);
  return s;
}

// The balances of an ideal gas of monomers and dimers, solved here independently: per apparent mole,
// y_i = m_i + 2 D_ii + sum_{j != i} D_ij with D_ij = K'_ij m_i m_j / nT, nT = sum m + sum D; phi_i = m_i/(nT y_i).
// k'(i, j) full symmetric, dimensionless.
Solved balances(const std::vector<double>& y, const std::vector<std::vector<double>>& kp) {
  const std::size_t n = y.size();
  std::vector<double> m = y;
  double nt = 1.0;
  for (int it = 0; it < 20000; ++it) {
    double dsum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = i; j < n; ++j) dsum += kp[i][j] * m[i] * m[j] / nt;
    }
    double msum = 0.0;
    for (double v : m) msum += v;
    nt = msum + dsum;
    for (std::size_t i = 0; i < n; ++i) {
      double s = 2.0 * kp[i][i] * m[i];
      for (std::size_t j = 0; j < n; ++j) {
        if (j != i) s += kp[i][j] * m[j];
      }
      m[i] = 0.5 * m[i] + 0.5 * y[i] / (1.0 + s / nt);
    }
  }
  Solved out{std::vector<double>(n), nt};
  for (std::size_t i = 0; i < n; ++i) out.phi[i] = m[i] / (nt * y[i]);
  return out;
}

}  // namespace

TEST(DimerSolve, WorkedValueOfOneSelfDimerisingComponent) {
  // y = 1, K' = 1: f = 1/sqrt(5) = 0.44721, R = 0.72361, phi = 0.61803 (the closed form's worked value).
  const Solved s = solve({1.0}, {1.0}, 101.325, 2);
  EXPECT_NEAR(s.r, 0.72361, 5e-6);
  EXPECT_NEAR(s.phi[0], 0.61803, 5e-6);
  EXPECT_NEAR(s.phi[0] * s.r, 1.0 / std::sqrt(5.0), 1e-8);
}

TEST(DimerSolve, ClosedFormsAndGeneralMethodsAgainstTheBalances) {
  // K in 1/atm at P = 202.65 kPa (2 atm).
  const double p = 202.65, pa = p * 0.0098692327;
  struct Case {
    std::vector<double> y, k;  // k packed by rows of the upper triangle
    double tol;
  };
  // one self-dimeriser with an inert; a cross pair alone with an inert; two self-dimerisers (general);
  // three mutually dimerising components (general).
  for (const Case& c :
       {Case{{0.6, 0.4}, {1.5, 0.0, 0.0}, 1e-10}, Case{{0.3, 0.5, 0.2}, {0, 0.8, 0, 0, 0, 0}, 1e-10},
        Case{{0.5, 0.5}, {1.5, 0.0, 0.7}, 1e-7}, Case{{0.3, 0.3, 0.4}, {0.9, 0.4, 0.3, 1.2, 0.5, 0.6}, 1e-7},
        Case{{0.5, 0.3, 0.2}, {0.9, 1.2, 0.0, 0.4, 0.0, 0.0}, 1e-7}}) {
    const std::size_t n = c.y.size();
    std::vector<std::vector<double>> kp(n, std::vector<double>(n));
    std::size_t q = 0;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = i; j < n; ++j, ++q) kp[i][j] = kp[j][i] = pa * c.k[q];
    }
    const Solved ref = balances(c.y, kp);
    for (int method : {2, 1}) {
      const Solved s = solve(c.y, c.k, p, method);
      const double tol = method == 2 ? c.tol : std::fmax(c.tol, 1e-4);
      EXPECT_NEAR(s.r, ref.r, tol) << n << " " << method;
      for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(s.phi[i], ref.phi[i], tol) << n << " " << i;
    }
  }
}

TEST(DimerSolve, EdgeCases) {
  // All constants 0: phi = 1 and R = 1.
  Solved s = solve({0.2, 0.8}, {0.0, 0.0, 0.0}, 500.0, 2);
  EXPECT_EQ(s.r, 1.0);
  EXPECT_EQ(s.phi[0], 1.0);
  // A negative constant counts as 0: the remaining self-dimeriser takes the closed form.
  const Solved neg = solve({0.6, 0.4}, {1.5, -3.0, 0.0}, 202.65, 2),
               ref = solve({0.6, 0.4}, {1.5, 0.0, 0.0}, 202.65, 2);
  EXPECT_EQ(neg.phi, ref.phi);
  // A composition that sums to 0, or a negative pressure, leaves the results as they were.
  s = solve({0.0, 0.0}, {1.0, 0.0, 1.0}, 100.0, 2);
  EXPECT_EQ(s.r, -1.0);
  s = solve({0.5, 0.5}, {1.0, 0.0, 1.0}, -1.0, 2);
  EXPECT_EQ(s.phi[0], -1.0);
  // The packed position and the partner classification.
  EXPECT_EQ(kvalfug::PACKEDINDEX(2, 3, 3), 5);
  EXPECT_EQ(kvalfug::PACKEDINDEX(1, 4, 3), 1);
  std::vector<int32_t> partner(4);
  kvalfug::DIMERPARTNER(4, std::vector<double>{0, 1, 0, 0, 0, 0, 0, 1, 0, 1}, partner);  // (1,2), (3,3), (4,4)
  EXPECT_EQ(partner, (std::vector<int32_t>{2, 1, 3, 4}));
  kvalfug::DIMERPARTNER(3, std::vector<double>{1, 1, 0, 0, 0, 0}, partner);  // (1,1) and (1,2)
  EXPECT_EQ(partner[0], 0);
  EXPECT_EQ(partner[1], 0);
  EXPECT_EQ(partner[2], -1);
}

namespace {

struct DimerRun {
  std::vector<double> lnphi, dlnphidt;
  kvalfug::DimerOut out;
};

// Two components that dimerise (acetic-acid-like constants: log10 K(1/kPa) = A + B/T) with an inert.
const std::vector<double> kA = {-12.5, 0.0, 0.0, 0.0, 0.0, 0.0};
const std::vector<double> kB = {3166.0, 0.0, 0.0, 0.0, 0.0, 0.0};
const std::vector<double> kA2 = {-12.5, 0.0, 0.0, -11.0, 0.0, 0.0};  // second component self-dimerising too
const std::vector<double> kB2 = {3166.0, 0.0, 0.0, 2500.0, 0.0, 0.0};

DimerRun dimer(const std::vector<double>& y, double t, double p, int level, const std::vector<double>& a,
               const std::vector<double>& b) {
  const int n = static_cast<int>(y.size());
  DimerRun r{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0), {}};
  r.out.lnphi = r.lnphi;
  r.out.dlnphidt = r.dlnphidt;
  std::vector<int32_t> iw(2 * n);
  std::vector<double> w(n * (n + 1) / 2 + 4 * n + n * n);
  kvalfug::TMDIMER(t, p, 2, n, y, iw, w, a, b, level, r.out);
  return r;
}

}  // namespace

TEST(Dimer, WithoutConstantsItIsTheIdealGas) {
  const std::vector<double> zero(6, 0.0);
  const DimerRun r = dimer({0.2, 0.3, 0.5}, 350.0, 250.0, 3, zero, zero);
  EXPECT_EQ(r.out.z, 1.0);
  for (double v : r.lnphi) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(r.out.hr, 0.0);
  EXPECT_DOUBLE_EQ(r.out.sr, std::log(101.325 / 250.0));
}

TEST(Dimer, CrossConstantsFromThePureOnes) {
  // Cross pairs without coefficients take K_ij = 2 sqrt(K_ii K_jj): the same result as explicit constants.
  const double t = 380.0, p = 150.0;
  const DimerRun r = dimer({0.4, 0.3, 0.3}, t, p, 1, kA2, kB2);
  const double k11 = 101.325 * std::pow(10.0, -12.5 + 3166.0 / t), k22 = 101.325 * std::pow(10.0, -11.0 + 2500.0 / t);
  const double k12 = 2.0 * std::sqrt(k11 * k22);
  const Solved s = solve({0.4, 0.3, 0.3}, {k11, k12, 0.0, k22, 0.0, 0.0}, p, 2);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.lnphi[i], std::log(s.phi[i]), 1e-12) << i;
  EXPECT_NEAR(r.out.z, s.r, 1e-12);
  // At 15 K K_11 K_22 is above the largest double (K_11 near 1e201, K_22 near 1e159) while K_12 is near 1e180:
  // the same result as the explicit cross coefficients log10 2 + (A_11 + A_22)/2 and (B_11 + B_22)/2.
  std::vector<double> a = kA2, b = kB2;
  a[1] = std::log10(2.0) + (kA2[0] + kA2[3]) / 2.0;
  b[1] = (kB2[0] + kB2[3]) / 2.0;
  const DimerRun implicit = dimer({0.4, 0.3, 0.3}, 15.0, p, 1, kA2, kB2);
  const DimerRun explicit_ = dimer({0.4, 0.3, 0.3}, 15.0, p, 1, a, b);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(std::isfinite(implicit.lnphi[i])) << i;
    EXPECT_NEAR(implicit.lnphi[i], explicit_.lnphi[i], 1e-9) << i;
  }
  EXPECT_NEAR(implicit.out.z, explicit_.out.z, 1e-12);
}

TEST(Dimer, AFewKelvinAboveZeroTheDimerisingPairsAreWhollyDimerised) {
  // At 5 K and 1 K log10 K is above 300: components 1 and 2 are wholly dimerised (with each other or
  // themselves), the inert 3 stays: Z = (y1 + y2)/2 + y3 and phi_3 = (y3/Z)/y3 = 1/Z, whatever P.
  const std::vector<double> y = {0.4, 0.3, 0.3};
  const double z = (y[0] + y[1]) / 2.0 + y[2];
  for (double t : {5.0, 1.0})
    for (double p : {1e-4, 100.0, 1e8}) {
      const DimerRun r = dimer(y, t, p, 3, kA2, kB2);
      EXPECT_NEAR(r.out.z, z, 1e-5) << t << " " << p;
      EXPECT_NEAR(r.lnphi[2], -std::log(z), 1e-5) << t << " " << p;
      for (double v : {r.lnphi[0], r.lnphi[1], r.dlnphidt[0], r.out.hr, r.out.sr, r.out.cpr, r.out.cvr, r.out.cpmcv})
        EXPECT_TRUE(std::isfinite(v)) << t << " " << p;
    }
}

TEST(Dimer, LnPhiIsTheIsothermIntegralOfZ) {
  // sum y ln phi = integral of (Z - 1)/P dP (Simpson's rule), pure and mixed (the second component only
  // weakly associating); HR/RT = -T d(sum y ln phi)/dT
  // and SR/R within the accuracy of the method's 0.5 % temperature step.
  for (const auto& y : {std::vector<double>{1.0}, std::vector<double>{0.5, 0.3, 0.2}}) {
    const std::vector<double> a = y.size() == 1 ? std::vector<double>{-12.5} : kA2;
    const std::vector<double> b = y.size() == 1 ? std::vector<double>{3166.0} : kB2;
    const double t = 400.0, p = 200.0;
    const int n = 2000;
    double integral = 0.0;
    for (int i = 0; i <= n; ++i) {
      const double pi = p * (i == 0 ? 1e-9 : double(i) / n);
      integral += (i == 0 || i == n ? 1.0 : (i % 2 ? 4.0 : 2.0)) * (dimer(y, t, pi, 1, a, b).out.z - 1.0) / pi;
    }
    integral *= p / n / 3.0;
    const DimerRun r = dimer(y, t, p, 3, a, b);
    double g = 0.0;
    for (std::size_t i = 0; i < y.size(); ++i) g += y[i] * r.lnphi[i];
    // The pure component has a closed form; the mixture's Newton solution ends at a mean step of 5e-7.
    EXPECT_NEAR(g, integral, y.size() == 1 ? 1e-9 : 1e-6);
    const double h = 1e-3;
    auto gt = [&](double tt) {
      const DimerRun q = dimer(y, tt, p, 1, a, b);
      double s = 0.0;
      for (std::size_t i = 0; i < y.size(); ++i) s += y[i] * q.lnphi[i];
      return s;
    };
    const double hr = -t * (gt(t + h) - gt(t - h)) / (2 * h);
    EXPECT_NEAR(r.out.hr, hr, 2e-3 * std::fabs(hr));
    EXPECT_NEAR(r.out.sr, r.out.hr - g + std::log(101.325 / p), 1e-12);
    for (std::size_t i = 0; i < y.size(); ++i) {
      const double fd = (dimer(y, t + h, p, 1, a, b).lnphi[i] - dimer(y, t - h, p, 1, a, b).lnphi[i]) / (2 * h);
      EXPECT_NEAR(r.dlnphidt[i], fd, 2e-3 * std::fabs(fd) + 1e-12) << i;
    }
    // CpR/R against the temperature derivative of HR/R, within the method's difference steps.
    auto thr = [&](double tt) { return tt * dimer(y, tt, p, 2, a, b).out.hr; };
    const double cpr = (thr(t + 0.5) - thr(t - 0.5)) / 1.0;
    EXPECT_NEAR(r.out.cpr, cpr, 0.02 * std::fabs(cpr));
  }
}

TEST(Dimer, LevelOneLeavesTheDerivativesAlone) {
  DimerRun r = dimer({0.5, 0.3, 0.2}, 400.0, 100.0, 1, kA, kB);
  EXPECT_EQ(r.dlnphidt, std::vector<double>(3, 0.0));
  EXPECT_EQ(r.out.hr, 0.0);
}

TEST(Dimer, BadInputIsFatal) {
  platform::set_stop_action(platform::throw_on_stop);
  EXPECT_ANY_THROW(dimer({1.0}, 0.0, 100.0, 1, {-12.5}, {3166.0}));
  EXPECT_ANY_THROW(dimer({1.0}, 300.0, 0.0, 1, {-12.5}, {3166.0}));
  EXPECT_ANY_THROW(dimer({0.0}, 300.0, 100.0, 1, {-12.5}, {3166.0}));
  EXPECT_ANY_THROW(dimer({1.0}, 300.0, 100.0, 4, {-12.5}, {3166.0}));
  EXPECT_ANY_THROW(dimer({1.0}, 300.0, 100.0, 1, {std::nan("")}, {3166.0}));
  platform::set_stop_action(nullptr);
}
