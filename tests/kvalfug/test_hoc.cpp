// Hayden-O'Connell second virial coefficients: against an independent
// evaluation of the correlation and against measured values; the virial
// vapour method's ln phi, Z and departures against the isotherm integral,
// temperature differences and the chemical path's balance.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "kvalfug/tmhoc.h"
#include "kvalfug/tmvirhoc.h"
#include "platform/stop.h"

namespace {

// Inputs of the correlation: Tc (K), Pc (kPa) from the PSRK appendix (Horstmann et al. 2005); dipole moment
// (debye, Poling et al. 5th ed. App. A / NIST CCCBDB), mean radius of gyration (angstrom, ChemSep databank
// v8.3) and association parameter eta (Hayden and O'Connell, Ind. Eng. Chem. Process Des. Dev. 14 (1975) 209).
struct Comp {
  double tc, pc, mu, rd, eta;
};
const Comp kMethane{190.6, 4600.155, 0.0, 1.118, 0.0};
const Comp kPropane{369.95, 4245.518, 0.0, 2.431, 0.0};
const Comp kAcetone{508.1, 4701.48, 2.9, 2.746, 0.9};
const Comp kAmmonia{405.6, 11277.47, 1.47, 0.8533, 0.2};
const Comp kWater{647.3, 22048.321, 1.85, 0.615, 1.55};
const Comp kAcetic{594.4, 5785.657, 1.3, 2.61, 4.5};

// The stored method data: eta packed (unlike pairs 0), dipoles, Pc, radii, Tc.
std::vector<double> method_data(const std::vector<Comp>& cs) {
  const std::size_t n = cs.size(), np = n * (n + 1) / 2;
  std::vector<double> d(np + 4 * n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    d[(i + 1) * (i + 2) / 2 - 1] = cs[i].eta;
    d[np + i] = cs[i].mu;
    d[np + n + i] = cs[i].pc;
    d[np + 2 * n + i] = cs[i].rd;
    d[np + 3 * n + i] = cs[i].tc;
  }
  return d;
}

struct VirRun {
  std::vector<double> lnphi, dlnphidt, dlnphidp, dlnphidn, parea, work;
  kvalfug::VirHocOut out;
};

VirRun virhoc(const std::vector<Comp>& cs, const std::vector<double>& y, double t, double p, int level) {
  const std::size_t n = cs.size(), np = n * (n + 1) / 2;
  VirRun r{std::vector<double>(n),
           std::vector<double>(n),
           std::vector<double>(n),
           std::vector<double>(n * n),
           std::vector<double>(7 * np + n),
           std::vector<double>(7 * np + 6 * n),
           {}};
  r.out.lnphi = r.lnphi;
  r.out.dlnphidt = r.dlnphidt;
  r.out.dlnphidp = r.dlnphidp;
  r.out.dlnphidn = r.dlnphidn;
  kvalfug::TMVIRHOC(method_data(cs), level, 9, static_cast<int32_t>(n), p, t, y, r.out, r.parea, r.work);
  return r;
}

// B (m3/kmol) of a pure component: Z - 1 = B P/(R T) of the plain path.
double pure_b(const Comp& c, double t) {
  const double p = 1.0;
  return (virhoc({c}, {1.0}, t, p, 1).out.z - 1.0) * 8.314471 * t / p;
}

}  // namespace

TEST(HaydenOConnell, PolarComponentsAgainstIndependentEvaluationAndMeasurements) {
  // Independent evaluation of the correlation with the same inputs (plain Python, recorded with its
  // inputs in the compilation's check table) and the CRC Handbook table "Virial coefficients of selected
  // gases" (smoothing equation with its published coefficients), cm3/mol. The correlation reproduces
  // acetone within 6 %; ammonia with its eta of 0.2 lies 20 to 32 % low, as the compilation notes.
  struct Case {
    Comp c;
    double t, independent, measured, tol;
  };
  for (const Case& c :
       {Case{kAcetone, 320.0, -1502.164993, -1522.0, 0.06}, Case{kAcetone, 350.0, -1103.367657, -1074.9, 0.06},
        Case{kAcetone, 400.0, -720.5429103, -683.2, 0.06}, Case{kAmmonia, 350.0, -208.0152435, -165.6, 0.33}}) {
    const double b = pure_b(c.c, c.t) * 1000.0;
    EXPECT_NEAR(b / c.independent, 1.0, 1e-8) << c.t;
    EXPECT_NEAR(b / c.measured, 1.0, c.tol) << c.t;
  }
}

TEST(HaydenOConnell, NonpolarPairIsTheCorrelationWrittenOut) {
  // mu = eta = 0: B = b0 (0.94 - 1.47 u - 0.85 u^2 + 1.015 u^3 - 0.3 exp(1.99/T*)), u = 1/T* - 1.6 w',
  // with w' = 0.006 R + 0.02087 R^2 - 0.00136 R^3, sigma^3 = (2.44 - w')^3 Tc/Pc(atm),
  // eps = Tc (0.748 + 0.91 w'), cross: w' the mean, sigma^3 the geometric mean,
  // eps = 0.7 sqrt(eps_i eps_j) + 0.6/(1/eps_i + 1/eps_j); b0 = 1.26184e-3 sigma^3 (m3/kmol, sigma in angstrom).
  const double t = 300.0, p = 50.0;
  struct Pure {
    double w, s3, eps;
  };
  auto pure = [](const Comp& c) {
    const double w = 0.006 * c.rd + 0.02087 * c.rd * c.rd - 0.00136 * std::pow(c.rd, 3);
    return Pure{w, std::pow(2.44 - w, 3) * c.tc / (c.pc / 101.325), c.tc * (0.748 + 0.91 * w)};
  };
  auto b = [t](double w, double s3, double eps) {
    const double ts = t / eps, u = 1.0 / ts - 1.6 * w;
    return 1.26184e-3 * s3 * (0.94 - 1.47 * u - 0.85 * u * u + 1.015 * u * u * u - 0.3 * std::exp(1.99 / ts));
  };
  const Pure a = pure(kMethane), c = pure(kPropane);
  const double b11 = b(a.w, a.s3, a.eps), b22 = b(c.w, c.s3, c.eps);
  const double b12 =
      b(0.5 * (a.w + c.w), std::sqrt(a.s3 * c.s3), 0.7 * std::sqrt(a.eps * c.eps) + 0.6 / (1.0 / a.eps + 1.0 / c.eps));
  const std::vector<double> y = {0.6, 0.4};
  const VirRun r = virhoc({kMethane, kPropane}, y, t, p, 1);
  const double q = p / (8.314471 * t), bm = y[0] * y[0] * b11 + 2 * y[0] * y[1] * b12 + y[1] * y[1] * b22;
  EXPECT_NEAR(r.out.z, 1.0 + bm * q, 1e-13);
  EXPECT_NEAR(r.lnphi[0], q * (2 * (y[0] * b11 + y[1] * b12) - bm), 1e-13);
  EXPECT_NEAR(r.lnphi[1], q * (2 * (y[0] * b12 + y[1] * b22) - bm), 1e-13);
}

TEST(HaydenOConnell, PhysicalFormDerivativesAndDepartures) {
  // Plain path (water, acetone, propane): sum y ln phi = integral of (Z - 1)/P dP; d ln phi/dT, dZ/dT against central
  // differences; HR/RT = -T d(sum y ln phi)/dT; CpR/R = d(T HR/RT)/dT; CpR - CvR = (Cp - Cv)/R - 1; d(n ln phi_i)/dn_j
  // against a difference in the amounts; SR/R - ln(101.325/P) -> 0 and Z -> 1 as P -> 0.
  const std::vector<Comp> cs = {kWater, kAcetone, kPropane};
  const std::vector<double> y = {0.2, 0.3, 0.5};
  const double t = 420.0, p = 300.0, h = 1e-3;
  const VirRun r = virhoc(cs, y, t, p, 4);
  EXPECT_EQ(r.out.status, 0);
  auto g = [&](double tt) {
    const VirRun q = virhoc(cs, y, tt, p, 1);
    return y[0] * q.lnphi[0] + y[1] * q.lnphi[1] + y[2] * q.lnphi[2];
  };
  EXPECT_NEAR(r.out.hr, -t * (g(t + h) - g(t - h)) / (2 * h), 1e-8);
  // The truncated equation's isotherm integral of (Z - 1)/P is Z - 1 itself.
  EXPECT_NEAR(g(t), r.out.z - 1.0, 1e-14);
  const VirRun up = virhoc(cs, y, t + h, p, 2), dn = virhoc(cs, y, t - h, p, 2);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.dlnphidt[i], (up.lnphi[i] - dn.lnphi[i]) / (2 * h), 1e-9) << i;
  EXPECT_NEAR(r.out.dzdt, (up.out.z - dn.out.z) / (2 * h), 1e-10);
  EXPECT_NEAR(r.out.cpr, ((t + h) * up.out.hr - (t - h) * dn.out.hr) / (2 * h), 1e-7);
  EXPECT_NEAR(r.out.cpr - r.out.cvr, r.out.cpmcv - 1.0, 1e-12);
  EXPECT_NEAR(r.out.zm1p, (r.out.z - 1.0) / p, 1e-15);
  for (int j = 0; j < 3; ++j) {
    auto ng = [&](double d) {
      std::vector<double> n = y;
      n[j] += d;
      const double tot = n[0] + n[1] + n[2];
      std::vector<double> yy = n;
      for (double& v : yy) v /= tot;
      const VirRun q = virhoc(cs, yy, t, p, 1);
      return q.lnphi;
    };
    const auto lp = ng(1e-5), lm = ng(-1e-5);
    for (int i = 0; i < 3; ++i) {
      // d(n ln phi_i)/dn_j = ln phi_i + n d ln phi_i/dn_j
      EXPECT_NEAR(r.dlnphidn[static_cast<std::size_t>(j * 3 + i)], r.lnphi[i] + (lp[i] - lm[i]) / 2e-5, 1e-8) << i << j;
    }
  }
  const VirRun low = virhoc(cs, y, t, 1e-8, 2);
  EXPECT_NEAR(low.out.z, 1.0, 1e-10);
  EXPECT_NEAR(low.out.sr - std::log(101.325 / 1e-8), 0.0, 1e-10);
}

TEST(HaydenOConnell, ChemicalPathBalanceAndConsistency) {
  // Acetic acid (eta 4.5 >= 4.49) with propane: the monomer fractions satisfy z_i (1 + S_i) = y_i Sigma;
  // ln phi_i = ln(z_i/y_i) + P BF_ii/(R T); sum y ln phi against the isotherm integral of Z; dZ/dT and
  // HR/RT against temperature differences (the method's own difference step is 0.1 K).
  const std::vector<Comp> cs = {kAcetic, kPropane};
  const std::vector<double> y = {0.4, 0.6};
  const double t = 420.0, p = 100.0;
  const VirRun r = virhoc(cs, y, t, p, 3);
  EXPECT_EQ(r.out.status, 0);
  EXPECT_LT(r.out.zt, 1.0);
  const std::size_t np = 3;
  const double* z = &r.parea[7 * np];
  const double q = p / (8.314471 * t);
  const double* bf = &r.parea[0];
  const double* k = &r.parea[6 * np];
  const double s0 = 2 * k[0] * z[0] + k[1] * z[1], s1 = 2 * k[2] * z[1] + k[1] * z[0];
  const double sigma = 1 + 0.5 * (z[0] * s0 + z[1] * s1);
  EXPECT_NEAR(z[0] * (1 + s0) / sigma, y[0], 0.005 * y[0]);
  EXPECT_NEAR(r.lnphi[0], std::log(z[0] / y[0]) + q * bf[0], 1e-12);
  EXPECT_NEAR(r.lnphi[1], std::log(z[1] / y[1]) + q * bf[2], 1e-12);
  EXPECT_NEAR(r.out.zt * sigma, 1.0, 1e-3);  // Sigma of the last pass, before its update of z
  const int n = 1000;
  double integral = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double pi = p * (i == 0 ? 1e-9 : double(i) / n);
    integral += (i == 0 || i == n ? 1.0 : (i % 2 ? 4.0 : 2.0)) * (virhoc(cs, y, t, pi, 1).out.z - 1.0) / pi;
  }
  integral *= p / n / 3.0;
  const double g = y[0] * r.lnphi[0] + y[1] * r.lnphi[1];
  EXPECT_NEAR(g, integral, 0.02 * std::fabs(integral));
  const double h = 0.01;
  const VirRun up = virhoc(cs, y, t + h, p, 1), dn = virhoc(cs, y, t - h, p, 1);
  EXPECT_NEAR(r.out.dzdt, (up.out.z - dn.out.z) / (2 * h), 0.02 * std::fabs(r.out.dzdt));
  const double gfd = (y[0] * (up.lnphi[0] - dn.lnphi[0]) + y[1] * (up.lnphi[1] - dn.lnphi[1])) / (2 * h);
  EXPECT_NEAR(y[0] * r.dlnphidt[0] + y[1] * r.dlnphidt[1], gfd, 0.02 * std::fabs(gfd));
  EXPECT_NEAR(r.out.hr, -t * gfd, 0.05 * std::fabs(t * gfd));
}

TEST(HaydenOConnell, CorrelationEdgeCases) {
  // mu* below 0.04 is kept, from 0.04 to 0.25 dropped, above reduced by 0.25; eta 4.49 takes the
  // 42800/(eps + 22400) branch and sets the association flag, 4.48 the other.
  const std::vector<double> mu = {0.0}, pc = {4600.155}, rd = {1.118}, tc = {190.6};
  std::vector<double> b(1), bd(1), tdb(1), tdbd(1), t2b(1), t2bd(1), d(1), ms(1), dh(1), b0(1), eps(1), w(1), a(1);
  const kvalfug::HocB hb{b, bd, tdb, tdbd, t2b, t2bd};
  const kvalfug::HocParams par{d, ms, dh, b0, eps, w, a};
  for (auto [eta, flag] : {std::pair{4.49, 1}, std::pair{4.48, 0}}) {
    const std::vector<double> e = {eta};
    int32_t status = -1, assoc = -1;
    kvalfug::TMHOCB({mu, pc, rd, tc, e}, 1, 9, 1, 1, 300.0, status, assoc, hb, par);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(assoc, flag);
    EXPECT_DOUBLE_EQ(d[0], flag ? 42800.0 / (eps[0] + 22400.0) - 4.27 : 650.0 / (eps[0] + 300.0) - 4.27);
  }
  // The dimerisation of a pure component with K = 2 (q = 1, BF = 0, BD = -2): the start is
  // (sqrt(17) - 1)/8, and the converged monomer fraction solves z + K z^2 = 1, z = 0.5.
  std::vector<double> k(1), s(1), z(1), zp(1), ln(1);
  double sigma = 0.0;
  int32_t status = 0;
  kvalfug::TMHOCDIMER(std::vector<double>{0.0}, std::vector<double>{-2.0}, 9, 1, 1.0, std::vector<double>{1.0}, k,
                      status, ln, s, z, zp, sigma, 1e-10, 5e-8);
  EXPECT_EQ(k[0], 2.0);
  EXPECT_NEAR(z[0], 0.5, 1e-8);
  EXPECT_NEAR(sigma, 1.5, 1e-8);
  // A negative constant is a failure (status 1); TMVIRHOC then gives Z = 0 and zero departures.
  kvalfug::TMHOCDIMER(std::vector<double>{0.0}, std::vector<double>{2.0}, 9, 1, 1.0, std::vector<double>{1.0}, k,
                      status, ln, s, z, zp, sigma, 1e-10, 5e-8);
  EXPECT_EQ(status, 1);
}

TEST(HaydenOConnell, NonphysicalInputGivesStatusOne) {
  // A radius of gyration so large that w' exceeds 2.44 makes sigma'^3 negative.
  Comp bad = kPropane;
  bad.rd = 60.0;
  const VirRun r = virhoc({bad}, {1.0}, 300.0, 100.0, 3);
  EXPECT_EQ(r.out.status, 1);
  EXPECT_EQ(r.out.z, 0.0);
  EXPECT_EQ(r.out.hr, 0.0);
  EXPECT_EQ(r.out.cpr, 0.0);
}

TEST(HaydenOConnell, BadInputIsFatal) {
  platform::set_stop_action(platform::throw_on_stop);
  EXPECT_ANY_THROW(virhoc({kPropane}, {1.0}, 0.0, 100.0, 1));
  EXPECT_ANY_THROW(virhoc({kPropane}, {1.0}, 300.0, -5.0, 1));
  EXPECT_ANY_THROW(virhoc({kPropane}, {0.0}, 300.0, 100.0, 1));
  EXPECT_ANY_THROW(virhoc({kPropane}, {1.0}, 300.0, 100.0, 5));
  Comp zero = kPropane;
  zero.pc = 0.0;
  EXPECT_ANY_THROW(virhoc({zero}, {1.0}, 300.0, 100.0, 1));
  platform::set_stop_action(nullptr);
}

TEST(HaydenOConnell, NoVapourBeyondTheTruncatedEquation) {
  // Z = 1 + B P/(R T), the pressure-explicit form the plain path uses, is positive only for B P/(R T) > -1.
  // B of the mixture is taken at 1 kPa (Z - 1 = B P/(R T) at every pressure of the truncated form); a state
  // beyond -R T/B is one the correlation cannot serve: status 1 and Z = 0, never a negative Z with status 0.
  // Inside it Z is the identity written out and sum y ln phi = Z - 1.
  struct Case {
    std::vector<Comp> cs;
    std::vector<double> y;
    double t, p, plimit;  // p in kPa, or (p 0) plimit the fraction of -R T/B
    bool answers;
  };
  const Case cases[] = {
      {{kWater, kAmmonia}, {0.7, 0.3}, 230.0, 450.0, 0.0, false},  // well above the vapour pressure
      {{kWater, kAmmonia}, {0.7, 0.3}, 230.0, 0.0, 0.98, true},    // just inside the limit
      {{kWater, kAmmonia}, {0.7, 0.3}, 230.0, 0.0, 1.02, false},   // just beyond it
      {{kMethane, kPropane}, {0.6, 0.4}, 300.0, 2000.0, 0.0, true},  // an ordinary vapour
  };
  for (const Case& c : cases) {
    const double rt = 8.314471 * c.t;
    const double b = (virhoc(c.cs, c.y, c.t, 1.0, 1).out.z - 1.0) * rt / 1.0;
    ASSERT_LT(b, 0.0);
    const double p = c.p > 0.0 ? c.p : -c.plimit * rt / b;
    const double zwant = 1.0 + b * p / rt;
    ASSERT_EQ(zwant > 0.0, c.answers) << c.t << " " << p;
    for (int level : {1, 3}) {
      const VirRun r = virhoc(c.cs, c.y, c.t, p, level);
      if (!c.answers) {
        EXPECT_EQ(r.out.status, 1) << p << " level " << level;
        EXPECT_EQ(r.out.z, 0.0) << p;
        EXPECT_EQ(r.out.hr, 0.0) << p;
        for (double v : r.lnphi) EXPECT_EQ(v, 0.0) << p;
        continue;
      }
      EXPECT_EQ(r.out.status, 0) << p;
      EXPECT_NEAR(r.out.z, zwant, 1e-12) << p;
      double g = 0.0;
      for (std::size_t i = 0; i < c.y.size(); ++i) g += c.y[i] * r.lnphi[i];
      EXPECT_NEAR(g, zwant - 1.0, 1e-12) << p;
    }
  }
}
