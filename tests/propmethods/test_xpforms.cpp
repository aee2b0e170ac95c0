// The equation forms of the correlations, called as pure functions: each
// form's value against its published equation evaluated here, its
// derivative against a central difference (also for entries in Rankine and
// Fahrenheit), the limits and cut-offs, the integrated forms against
// numerical quadrature, and the fatal reports of forms that are not
// implemented or do not exist.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "propmethods/xpcalc.h"
#include "propmethods/xpsvap.h"
#include "xpfixture.h"

namespace {

using propmethods::XpForm;
using propmethods::XPEQN;
using namespace xptest;

constexpr double R = 8.314471;
constexpr double F10 = 2.302585;  // the decimal logarithm factor, as the library takes it

struct FormCase {
  const char* what;  // the published equation, with the source of its coefficients
  int32_t form;
  std::vector<double> c;
  double t;                 // K
  double tc = 0.0, pc = 0.0, tb = 0.0;
  int32_t logbas = 1;
  double cvf = 1.0;
  std::function<double(double)> published;  // value at T (K), conversion factor included
  double tmin = -1.5e35, tmax = -1.5e35;
};

XpForm formof(const FormCase& k, int32_t unit = kKelvin) {
  XpForm f;
  f.ideqn = k.form;
  f.itempc = 1;
  f.itempu = unit;
  f.logbas = k.logbas;
  f.n = static_cast<int32_t>(k.c.size());
  for (std::size_t i = 0; i < k.c.size(); ++i) f.c[i] = k.c[i];
  f.tmin = k.tmin;
  f.tmax = k.tmax;
  f.cvf = k.cvf;
  f.tc = k.tc;
  f.pc = k.pc;
  f.tb = k.tb;
  return f;
}

// Chebyshev polynomial T_k(x) for |x| <= 1.
double cheb(int k, double x) { return std::cos(k * std::acos(x)); }

std::vector<FormCase> cases() {
  std::vector<FormCase> v;
  // Perry 8th ed. Table 2-315, water: DIPPR 100 liquid thermal conductivity.
  v.push_back({"form 1: DIPPR 100", 1, {-0.432, 0.0057255, -8.078e-06, 1.861e-09}, 350.0, 0, 0, 0, 1, 1.0,
               [](double t) { return -0.432 + 0.0057255 * t - 8.078e-06 * t * t + 1.861e-09 * t * t * t; }});
  v.push_back({"form 2: Chebyshev series on 200..400 K", 2, {1.2, 0.5, -0.3, 0.1, 0.05}, 330.0, 0, 0, 0, 1, 1.0,
               [](double t) {
                 const double x = (2 * t - 600.0) / 200.0;
                 return 1.2 + 0.5 * cheb(1, x) - 0.3 * cheb(2, x) + 0.1 * cheb(3, x) + 0.05 * cheb(4, x);
               },
               200.0, 400.0});
  v.push_back({"form 3: series in (T/c4)^c5", 3, {1.0, 0.5, 0.2, 100.0, 1.5}, 250.0, 0, 0, 0, 1, 1.0, [](double t) {
                 const double x = std::pow(t / 100.0, 1.5);
                 return 1.0 + 0.5 * x + 0.2 * x * x;
               }});
  v.push_back({"form 4: series in (1 - T/c4)^c5", 4, {2.0, 0.8, -0.1, 500.0, 0.38}, 350.0, 0, 0, 0, 1, 1.0,
               [](double t) {
                 const double x = std::pow(1.0 - t / 500.0, 0.38);
                 return 2.0 + 0.8 * x - 0.1 * x * x;
               }});
  v.push_back({"form 5", 5, {3.0e-7, 0.8, 150.0}, 300.0, 0, 0, 0, 1, 1.0,
               [](double t) { return 3.0e-7 * std::pow(t, 0.8) / (150.0 + t); }});
  // VDI Heat Atlas 2nd ed., PPDS eq. 9 liquid viscosity of water.
  v.push_back({"form 13: PPDS viscosity", 13, {0.45047, 1.39753, 613.181, 63.697, 0.00006896}, 350.0, 0, 0, 0, 1, 1.0,
               [](double t) {
                 const double r = (613.181 - t) / (t - 63.697);
                 return 0.00006896 * std::exp(0.45047 * std::cbrt(r) + 1.39753 * std::pow(r, 4.0 / 3.0));
               }});
  // McGarry (1983) Wagner constants of methane, ln P = ln Pc + (...)/Tr.
  v.push_back({"form 14: Wagner with c1 = ln Pc", 14, {std::log(4596.42), -6.00435, 1.1885, -0.834082, -1.22833}, 150.0,
               190.53, 0, 0, 1, 1.0, [](double t) {
                 const double tr = t / 190.53, tau = 1 - tr;
                 return 4596.42 * std::exp((-6.00435 * tau + 1.1885 * std::pow(tau, 1.5) - 0.834082 * std::pow(tau, 3) -
                                            1.22833 * std::pow(tau, 6)) /
                                           tr);
               }});
  // Perry 8th ed. Table 2-150, methane: DIPPR 106.
  v.push_back({"form 15: DIPPR 106", 15, {10194, 0.26087, -0.14694, 0.22154}, 150.0, 190.564, 0, 0, 1, 1.0,
               [](double t) {
                 const double tr = t / 190.564;
                 return 10194 * std::pow(1 - tr, 0.26087 - 0.14694 * tr + 0.22154 * tr * tr);
               }});
  // Perry 8th ed. liquid densities, methane: DIPPR 105.
  v.push_back({"form 16: DIPPR 105", 16, {2.9214, 0.28976, 190.56, 0.28881}, 150.0, 0, 0, 0, 1, 1.0,
               [](double t) { return 2.9214 / std::pow(0.28976, 1 + std::pow(1 - t / 190.56, 0.28881)); }});
  v.push_back({"form 17: integral of DIPPR 107", 17, {1000.0, 33.3, 79.9, 2086.9, 41.6, 991.96}, 500.0, 0, 0, 0, 1, 1.0,
               [](double t) { return 1000.0 + 33.3 * t + 79.9 * 2086.9 / std::tanh(2086.9 / t) - 41.6 * 991.96 * std::tanh(991.96 / t); }});
  v.push_back({"form 17 with c4 = 0", 17, {1000.0, 33.3, 79.9, 0.0, 41.6, 991.96}, 500.0, 0, 0, 0, 1, 1.0,
               [](double t) { return 1000.0 + (33.3 + 79.9) * t - 41.6 * 991.96 * std::tanh(991.96 / t); }});
  // Perry 8th ed. Table 2-312, methane: DIPPR 102.
  v.push_back({"form 19: DIPPR 102", 19, {5.2546e-07, 0.59006, 105.67, 0}, 300.0, 0, 0, 0, 1, 1.0,
               [](double t) { return 5.2546e-07 * std::pow(t, 0.59006) / (1 + 105.67 / t); }});
  // Perry 8th ed. Table 2-314, carbon dioxide (both terms of the denominator).
  v.push_back({"form 19: DIPPR 102, four terms", 19, {3.69, -0.3838, 964, 1860000}, 400.0, 0, 0, 0, 1, 1.0,
               [](double t) { return 3.69 * std::pow(t, -0.3838) / (1 + 964 / t + 1860000 / (t * t)); }});
  // Perry 8th ed. Table 2-8, water: DIPPR 101 in Pa, stored in kPa.
  v.push_back({"form 20: DIPPR 101", 20, {73.649, -7258.2, -7.3037, 4.1653e-06, 2}, 373.15, 0, 0, 0, 1, 0.001,
               [](double t) { return 0.001 * std::exp(73.649 - 7258.2 / t - 7.3037 * std::log(t) + 4.1653e-06 * t * t); }});
  v.push_back({"form 20: four coefficients, c4 a constant", 20, {10.0, -2000.0, 0.5, 1.5}, 300.0, 0, 0, 0, 1, 1.0,
               [](double t) { return std::exp(10.0 - 2000.0 / t + 0.5 * std::log(t) + 1.5); }});
  v.push_back({"form 20: decimal logarithm", 20, {5.0, -1000.0}, 300.0, 0, 0, 0, 2, 1.0,
               [](double t) { return std::exp(F10 * (5.0 - 1000.0 / t)); }});
  // Poling 5th ed. Appendix A Antoine constants of water, log10 P[Pa].
  v.push_back({"form 21: Antoine", 21, {10.11564, -1687.537, -42.98}, 350.0, 0, 0, 0, 2, 0.001,
               [](double t) { return 0.001 * std::exp(F10 * (10.11564 - 1687.537 / (t - 42.98))); }});
  v.push_back({"form 21: extended, six coefficients", 21, {20.0, -3000.0, -40.0, 0.001, -2e-6, -1.5}, 350.0, 0, 0, 0, 1,
               1.0, [](double t) {
                 return std::exp(20.0 - 3000.0 / (t - 40.0) + 0.001 * t - 2e-6 * t * t - 1.5 * std::log(t));
               }});
  v.push_back({"form 22: T ln P Chebyshev series on 250..450 K", 22, {2000.0, 400.0, -50.0, 10.0}, 320.0, 0, 0, 0, 1, 1.0,
               [](double t) {
                 const double x = (2 * t - 700.0) / 200.0;
                 return std::exp((2000.0 + 400.0 * cheb(1, x) - 50.0 * cheb(2, x) + 10.0 * cheb(3, x)) / t);
               },
               250.0, 450.0});
  // NIST WebBook Shomate constants of methane (298-1300 K), Cp in J/(mol K).
  v.push_back({"form 25: Shomate", 25, {-0.703029, 108.4773e-3, -42.52157e-6, 5.862788e-9, 0.0, 0.0, 0.678565e6}, 600.0,
               0, 0, 0, 1, 1.0, [](double t) {
                 const double s = t / 1000.0;
                 return -0.703029 + 108.4773 * s - 42.52157 * s * s + 5.862788 * s * s * s + 0.678565 / (s * s);
               }});
  // Poling 5th ed. Appendix B Lennard-Jones constants of methane; the form's collision integral.
  const auto chapman = [](double m, double sigma, double eps, double delta) {
    return [=](double t) {
      const double ts = t / eps;
      const double omega = 1.1645 * std::pow(ts, -0.14874) + 0.52487 * std::exp(-0.7732 * ts) +
                           2.16178 * std::exp(-2.43787 * ts) + 0.2 * delta * delta / ts;
      return 2.669e-6 * std::sqrt(m * t) / (sigma * sigma * omega);
    };
  };
  v.push_back({"form 26: Chapman-Enskog", 26, {16.043, 3.758, 148.6}, 300.0, 0, 0, 0, 1, 1.0, chapman(16.043, 3.758, 148.6, 0.0)});
  v.push_back({"form 26: Chapman-Enskog with a polar term", 26, {18.015, 2.641, 809.1, 0.5}, 500.0, 0, 0, 0, 1, 1.0,
               chapman(18.015, 2.641, 809.1, 0.5)});
  v.push_back({"form 27", 27, {2.0, 0.5, 1.2}, 300.0, 400.0, 0, 0, 1, 1.0, [](double t) {
                 const double tr = t / 400.0;
                 return 2.0 * tr * std::pow(1 + (tr - 1) * 0.5 * std::pow(tr, 1.2), -1.0 / 6.0);
               }});
  v.push_back({"form 30: Watson", 30, {50000.0, 0.38, 0.1}, 350.0, 500.0, 0, 0, 1, 1.0, [](double t) {
                 const double tau = 1 - t / 500.0;
                 return 50000.0 * std::pow(tau, 0.38) * (1 + 0.1 * tau);
               }});
  // VDI Heat Atlas 2nd ed., PPDS saturated-liquid density of water (kg/m3).
  v.push_back({"form 32: PPDS density", 32, {322, 1094.0233, -1813.2295, 3863.9557, -2479.813}, 350.0, 647.1, 0, 0, 1, 1.0,
               [](double t) {
                 const double tau = 1 - t / 647.1;
                 return 322 + 1094.0233 * std::pow(tau, 0.35) - 1813.2295 * std::pow(tau, 2.0 / 3) + 3863.9557 * tau -
                        2479.813 * std::pow(tau, 4.0 / 3);
               }});
  v.push_back({"form 33", 33, {0.5, 0.2, 0.1, 0.05}, 400.0, 500.0, 0, 0, 1, 1.0, [](double t) {
                 const double tr = t / 500.0, u = 1 / tr;
                 return std::sqrt(tr) / (0.5 + 0.2 * u + 0.1 * u * u + 0.05 * u * u * u);
               }});
  v.push_back({"form 34", 34, {10.0, 1.5, 0.8, -0.3}, 400.0, 500.0, 0, 0, 1, 1.0, [](double t) {
                 const double s = std::cbrt(1 - t / 500.0);
                 return 10.0 * (1 + 1.5 * s + 0.8 * s * s - 0.3 * s * s * s);
               }});
  v.push_back({"form 35", 35, {5.0, 0.4, 0.2, -0.1}, 400.0, 500.0, 0, 0, 1, 1.0, [](double t) {
                 const double tau = 1 - t / 500.0;
                 return R * 500.0 * (5.0 - 0.4 * std::log(tau) - 0.2 * tau + 0.1 * tau * tau);
               }});
  // VDI Heat Atlas 2nd ed., PPDS eq. 12 heat of vaporization of methane.
  v.push_back({"form 36: PPDS heat of vaporization", 36, {4.99314, 5.01992, -2.261379, -2.477646, 4.425783}, 150.0, 190.56,
               0, 0, 1, 1.0, [](double t) {
                 const double tau = 1 - t / 190.56, s = std::cbrt(tau);
                 return R * 190.56 *
                        (4.99314 * s + 5.01992 * s * s - 2.261379 * tau - 2.477646 * tau * tau + 4.425783 * std::pow(tau, 6));
               }});
  v.push_back({"form 41", 41, {100.0, 20.0, 5.0, 0.3, 0.1, 300.0}, 350.0, 0, 0, 0, 1, 1.0, [](double t) {
                 const double u = 300.0 / (t + 300.0);
                 return 100.0 + 20.0 / u + 5.0 * std::log(u) + 0.3 * u + 0.1 * u * u;
               }});
  v.push_back({"form 42", 42, {1.0, 0.01, -1e-5, 1e-8, 2e-12, -1e-15, 2.0, 600.0}, 400.0, 0, 0, 0, 1, 1.0, [](double t) {
                 return 1.0 + 0.01 * t - 1e-5 * t * t + 1e-8 * std::pow(t, 3) + 2e-12 * std::pow(t, 4) - 1e-15 * std::pow(t, 5) +
                        2.0 * std::log(600.0 - t);
               }});
  v.push_back({"form 43: Watson from the boiling point", 43, {30000.0, 0.38}, 400.0, 500.0, 0, 350.0, 1, 1.0,
               [](double t) { return 30000.0 * std::pow((500.0 - t) / 150.0, 0.38); }});
  // Perry 8th ed. Table 2-153, methane: DIPPR 114 liquid Cp (J/(kmol K)); its published integral.
  v.push_back({"form 46: integral of DIPPR 114", 46, {0.0, 65.708, 38883, -257.95, 614.07}, 150.0, 190.564, 0, 0, 1, 0.001,
               [](double t) {
                 const double A = 65.708, B = 38883, C = -257.95, D = 614.07, tau = 1 - t / 190.564;
                 return -0.001 * 190.564 *
                        (A * A * std::log(tau) + B * tau - A * C * tau * tau - A * D * std::pow(tau, 3) / 3 -
                         C * C * std::pow(tau, 4) / 12 - C * D * std::pow(tau, 5) / 10 - D * D * std::pow(tau, 6) / 30);
               }});
  // McGarry (1983) and Poling 5th ed. Wagner constants of methane with their Tc and Pc.
  v.push_back({"form 47: Wagner 3-6", 47, {-6.00435, 1.1885, -0.834082, -1.22833}, 150.0, 190.53, 4596.42, 0, 1, 1000.0,
               [](double t) {
                 const double tr = t / 190.53, tau = 1 - tr;
                 return 4596.42 * std::exp((-6.00435 * tau + 1.1885 * std::pow(tau, 1.5) - 0.834082 * std::pow(tau, 3) -
                                            1.22833 * std::pow(tau, 6)) /
                                           tr);
               }});
  v.push_back({"form 48: Wagner 2.5-5", 48, {-6.02242, 1.26652, -0.5707, -1.366}, 150.0, 190.551, 4599.2, 0, 1, 1.0,
               [](double t) {
                 const double tr = t / 190.551, tau = 1 - tr;
                 return 4599.2 * std::exp((-6.02242 * tau + 1.26652 * std::pow(tau, 1.5) - 0.5707 * std::pow(tau, 2.5) -
                                           1.366 * std::pow(tau, 5)) /
                                          tr);
               }});
  return v;
}

class XpForms : public XpTest {};

// Every form: its value against the published equation, its derivative
// against a central difference in kelvin, also for the entry read in
// Rankine or Fahrenheit (T in that unit, the derivative per kelvin).
TEST_F(XpForms, EveryFormMatchesItsEquationAndItsDerivativeTheDifference) {
  for (const FormCase& k : cases()) {
    SCOPED_TRACE(k.what);
    const XpForm f = formof(k);
    double y = 0.0, d = 0.0;
    ASSERT_EQ(XPEQN(f, k.t, 1, y, d), 0);
    EXPECT_NEAR(y, k.published(k.t), 1e-11 * std::abs(y));
    for (const auto& [unit, a3, a4] : {std::tuple{kKelvin, 1.0, 0.0}, {kRankine, 1.8, 0.0}, {kFahrenheit, 1.8, -459.67}}) {
      // Coefficients that are temperatures keep their meaning only in
      // kelvin: the series on given limits, and forms whose domain ends at
      // such a coefficient (16, 42) or at 0 in the entry's unit (3) are
      // checked in kelvin alone.
      if (unit != kKelvin && (k.form == 2 || k.form == 22 || k.form == 3 || k.form == 16 || k.form == 42)) continue;
      SCOPED_TRACE(unit);
      const XpForm g = formof(k, unit);
      const auto value = [&, a3 = a3, a4 = a4](double theta) {
        double v = 0.0, dv = 0.0;
        XPEQN(g, a3 * theta + a4, 0, v, dv);
        return v;
      };
      double v = 0.0, dv = 0.0;
      ASSERT_EQ(XPEQN(g, a3 * k.t + a4, 1, v, dv), 0);
      const double h = 1e-5 * k.t;
      EXPECT_NEAR(dv, (value(k.t + h) - value(k.t - h)) / (2 * h), 1e-6 * std::abs(dv) + 1e-12);
    }
  }
}

// The temperature-based forms in another unit: T is the entry's own, and
// the derivative comes back per kelvin (divided by 5/9).
TEST_F(XpForms, PolynomialInFahrenheitHasItsDerivativePerKelvin) {
  XpForm f;
  f.ideqn = 1;
  f.itempc = 1;
  f.itempu = kFahrenheit;
  f.n = 3;
  f.c = {2.0, 0.3, 0.004};
  double y = 0.0, d = 0.0;
  ASSERT_EQ(XPEQN(f, 100.0, 1, y, d), 0);
  EXPECT_DOUBLE_EQ(y, 2.0 + 30.0 + 40.0);
  EXPECT_DOUBLE_EQ(d, (0.3 + 0.8) * 1.8);
}

// Form 21 with seven coefficients: Y solves ln Y = F L + F c7 Y / T^2.
TEST_F(XpForms, ImplicitAntoineSolvesItsEquation) {
  struct Case {
    std::vector<double> c;
    double t;
  };
  const std::vector<Case> list = {
      {{10.0, -2000.0, -30.0, 0, 0, 0, -5000.0}, 350.0},  // a < 0, L > 0
      {{2.0, -2000.0, -30.0, 0, 0, 0, -5000.0}, 300.0},   // a < 0, L < 0
      {{10.0, -3500.0, 0.0, 0, 0, 0, 1.0}, 300.0},        // a > 0 small
      {{-40.0, -3000.0, 0.0, 0, 0, 0, 1e-3}, 200.0},      // a > 0, z below -60: the search
  };
  for (const Case& k : list) {
    XpForm f;
    f.ideqn = 21;
    f.itempu = kKelvin;
    f.n = 7;
    for (std::size_t i = 0; i < 7; ++i) f.c[i] = k.c[i];
    double y = 0.0, d = 0.0;
    ASSERT_EQ(XPEQN(f, k.t, 1, y, d), 0);
    const double l = k.c[0] + k.c[1] / (k.t + k.c[2]), b = k.c[6] / (k.t * k.t);
    EXPECT_NEAR(std::log(y), l + b * y, 1e-6 * std::abs(l)) << k.t;
    const auto value = [&](double t) {
      double v = 0.0, dv = 0.0;
      XPEQN(f, t, 0, v, dv);
      return v;
    };
    const double h = 1e-4;
    EXPECT_NEAR(d, (value(k.t + h) - value(k.t - h)) / (2 * h), 1e-5 * std::abs(d) + 1e-300);
  }
  // b large enough that z >= -(ln b + 1): 1/b.
  XpForm f;
  f.ideqn = 21;
  f.itempu = kKelvin;
  f.n = 7;
  f.c = {1.0, 0.0, 0.0, 0, 0, 0, 9.0e4};
  double y = 0.0, d = 0.0;
  XPEQN(f, 300.0, 0, y, d);
  EXPECT_DOUBLE_EQ(y, 300.0 * 300.0 / 9.0e4);
}

TEST_F(XpForms, LimitsAreComparedFuzzilyAndLeaveTheResultsUntouched) {
  XpForm f;
  f.ideqn = 1;
  f.itempu = kKelvin;
  f.n = 2;
  f.c = {1.0, 2.0};
  f.tmin = 200.0;
  f.tmax = 400.0;
  double y = -7.0, d = -7.0;
  EXPECT_EQ(XPEQN(f, 400.0 * (1 + 1e-16), 1, y, d), 0);  // equal within 2.22e-16: evaluated
  EXPECT_DOUBLE_EQ(y, 801.0);
  y = d = -7.0;
  EXPECT_EQ(XPEQN(f, 400.0 * (1 + 1e-12), 1, y, d), 1);
  EXPECT_EQ(XPEQN(f, 199.99, 1, y, d), -1);
  EXPECT_EQ(y, -7.0);
  EXPECT_EQ(d, -7.0);
  // Form 1001 is form 1; one coefficient gives c1 CXPCVF with derivative 0.
  f.ideqn = 1001;
  f.n = 1;
  f.cvf = 3.0;
  XPEQN(f, 300.0, 1, y, d);
  EXPECT_DOUBLE_EQ(y, 3.0);
  EXPECT_DOUBLE_EQ(d, 0.0);
}

// The cut-offs near the critical point and the domain guards of the forms.
TEST_F(XpForms, CutOffsGiveTheirFixedValues) {
  struct Case {
    int32_t form;
    std::vector<double> c;
    double t, tc, pc, tb;
    double y, d;
  };
  const double lg = R * 500.0 * (5.0 - 0.4 * std::log(1e-4));
  const std::vector<Case> list = {
      {4, {2.0, 0.8, -0.1, 500.0, 0.38}, 500.0, 0, 0, 0, 2.0, 0.0},
      {14, {8.4, -6.0, 1.2, -0.8, -1.2}, 190.0, 190.0, 0, 0, 8.4, 0.0},  // c1, not exp(c1)
      {15, {10194, 0.26, -0.15, 0.22}, 190.0, 190.0, 0, 0, 0.0, 0.0},
      {30, {50000.0, 0.38}, 500.0, 500.0, 0, 0, 0.0, 0.0},
      {32, {322, 1094.0, -1813.0, 3864.0, -2480.0}, 647.1 * (1 - 1e-5), 647.1, 0, 0, 322, 0.0},
      {36, {1.0, 0.0, 0.0, 0.0, 0.0}, 500.0, 500.0, 0, 0, 0.0, 0.0},
      {43, {30000.0, 0.38}, 350.0, 500.0, 0, 350.0, 30000.0, 30000.0 * 0.38 / (350.0 - 500.0)},  // r = 1: c1
      {46, {7.0}, 300.0, 500.0, 0, 0, 7.0, 0.0},                                                 // N = 1
      {47, {-6.0, 1.2, -0.8, -1.2}, 190.0, 190.0, 4600.0, 0, 0.0, 0.0},
  };
  for (const Case& k : list) {
    XpForm f;
    f.ideqn = k.form;
    f.itempu = kKelvin;
    f.n = static_cast<int32_t>(k.c.size());
    for (std::size_t i = 0; i < k.c.size(); ++i) f.c[i] = k.c[i];
    f.tc = k.tc;
    f.pc = k.pc;
    f.tb = k.tb;
    double y = 0.0, d = 0.0;
    XPEQN(f, k.t, 1, y, d);
    EXPECT_NEAR(y, k.y, 1e-12 * std::abs(k.y)) << k.form;
    EXPECT_NEAR(d, k.d, 1e-12 * std::abs(k.d)) << k.form;
  }
  // Form 35 above its critical temperature takes tau' = 1e-4; with three coefficients D = R (c2/tau' + c3).
  XpForm f;
  f.ideqn = 35;
  f.itempu = kKelvin;
  f.n = 3;
  f.c = {5.0, 0.4, 0.2};
  f.tc = 500.0;
  double y = 0.0, d = 0.0;
  XPEQN(f, 510.0, 1, y, d);
  EXPECT_NEAR(y, lg - R * 500.0 * 0.2e-4, 1e-9 * y);
  EXPECT_NEAR(d, R * (0.4 / 1e-4 + 0.2), 1e-9 * d);
  // Form 36 with c1 = 1 at tau = 0.125: R Tc / 2.
  f.ideqn = 36;
  f.n = 5;
  f.c = {1.0, 0, 0, 0, 0};
  XPEQN(f, 437.5, 0, y, d);
  EXPECT_NEAR(y, R * 500.0 * 0.5, 1e-12 * y);
  // Form 42 above c8 takes the logarithm at 1e-4.
  f.ideqn = 42;
  f.n = 8;
  f.c = {0, 0, 0, 0, 0, 0, 1.0, 300.0};
  XPEQN(f, 310.0, 0, y, d);
  EXPECT_NEAR(y, std::log(1e-4), 1e-12);
  // Forms 47 and 48 give Pc exp(...) whatever the conversion factor.
  for (int32_t form : {47, 48}) {
    f.ideqn = form;
    f.n = 4;
    f.c = {-6.0, 1.2, -0.8, -1.2};
    f.tc = 190.0;
    f.pc = 4600.0;
    double y1 = 0.0, y2 = 0.0;
    f.cvf = 1.0;
    XPEQN(f, 189.9, 0, y1, d);
    f.cvf = 1000.0;
    XPEQN(f, 189.9, 0, y2, d);
    EXPECT_NEAR(y1, y2, 1e-12 * y1);
    EXPECT_NEAR(y1, 4600.0, 0.01 * 4600.0);
    f.cvf = 1.0;
  }
}

// The integrated forms against a numerical quadrature of (dY/dT) / theta.
TEST_F(XpForms, IntegratedFormsMatchQuadrature) {
  struct Case {
    const char* what;
    int32_t form;
    std::vector<double> c;
    double tl, tu, tc;
    int32_t unit;
  };
  const std::vector<Case> list = {
      {"form 1 in kelvin", 1, {0.0, 29.0, -0.002, 1.2e-5, -4e-9}, 250.0, 900.0, 0, kKelvin},
      {"form 1 in Celsius", 1, {0.0, 29.0, -0.002, 1.2e-5, -4e-9}, -20.0, 600.0, 0, kCelsius},
      {"form 1 in Fahrenheit", 1, {0.0, 29.0, -0.002, 1.2e-5}, 0.0, 900.0, 0, kFahrenheit},
      {"form 1 in Rankine", 1, {0.0, 29.0, -0.002, 1.2e-5}, 450.0, 1500.0, 0, kRankine},
      {"form 17", 17, {0.0, 33.3, 79.9, 2086.9, 41.6, 991.96}, 100.0, 1200.0, 0, kKelvin},
      {"form 17, c4 = 0", 17, {0.0, 33.3, 79.9, 0.0, 41.6, 991.96}, 100.0, 1200.0, 0, kKelvin},
      {"form 25", 25, {0.0, 20.0, 0.05, -2e-5, 3e-9, 1.0e3, 2.0e5}, 250.0, 1000.0, 0, kKelvin},
      {"form 35", 35, {5.0, 0.4, 0.2, -0.1, 0.05}, 200.0, 480.0, 500.0, kKelvin},
      {"form 41", 41, {100.0, 20.0, 5.0, 0.3, 0.1, 300.0}, 200.0, 700.0, 0, kKelvin},
      {"form 42", 42, {1.0, 0.01, -1e-5, 1e-8, 2e-12, -1e-15, 2.0, 600.0}, 250.0, 550.0, 0, kKelvin},
      {"form 46", 46, {0.0, 65.708, 38883, -257.95, 614.07}, 95.0, 185.0, 190.564, kKelvin},
      {"form 46 in Rankine", 46, {0.0, 65.708, 38883, -257.95, 614.07}, 171.0, 333.0, 190.564, kRankine},
  };
  for (const Case& k : list) {
    SCOPED_TRACE(k.what);
    XpForm f;
    f.ideqn = k.form;
    f.itempu = k.unit;
    f.n = static_cast<int32_t>(k.c.size());
    for (std::size_t i = 0; i < k.c.size(); ++i) f.c[i] = k.c[i];
    f.tc = k.tc;
    double integral = 0.0;
    ASSERT_TRUE(propmethods::XPINTEG(f, k.tl, k.tu, integral));
    // Simpson's rule in theta of the derivative per kelvin over theta; XPINTEG's
    // integral is in the entry's unit (times a1 once more per kelvin).
    const propmethods::XpTemp u = propmethods::XPTCONV(1, k.unit);
    const double thl = u.a1 * k.tl + u.a2, thu = u.a1 * k.tu + u.a2;
    const int n = 20000;
    const double h = (thu - thl) / n;
    double sum = 0.0;
    for (int i = 0; i <= n; ++i) {
      const double th = thl + i * h;
      double y = 0.0, d = 0.0;
      XPEQN(f, u.a3 * th + u.a4, 1, y, d);
      sum += (i == 0 || i == n ? 1 : i % 2 == 1 ? 4 : 2) * d / th;
    }
    const double quadrature = sum * h / 3 * u.a1;
    EXPECT_NEAR(integral, quadrature, 1e-8 * std::abs(quadrature));
  }
  // No closed integral: form 20, and form 17 in Celsius.
  XpForm f;
  f.ideqn = 20;
  f.itempu = kKelvin;
  double integral = 0.0;
  EXPECT_FALSE(propmethods::XPINTEG(f, 300.0, 400.0, integral));
  f.ideqn = 17;
  f.itempu = kCelsius;
  EXPECT_FALSE(propmethods::XPINTEG(f, 30.0, 40.0, integral));
}

TEST_F(XpForms, FormsThatDoNotExistOrAreNotImplementedEndTheRun) {
  struct Case {
    int32_t form;
    const char* line;
    const char* message;
  };
  const std::vector<Case> list = {
      {6, "HAS NOT YET BEEN IMPLEMENTED.", "NOT IMPLEMENTED"},
      {31, "HAS NOT YET BEEN IMPLEMENTED.", "NOT IMPLEMENTED"},
      {7, "DOES NOT EXIST AND IS UNDEFINED.", "DOES NOT EXIST"},
      {150, "DOES NOT EXIST AND IS UNDEFINED.", "DOES NOT EXIST"},
      {49, "DOES NOT EXIST AND IS UNDEFINED.", "DOES NOT EXIST"},
      {1000, "DOES NOT EXIST AND IS UNDEFINED.", "DOES NOT EXIST"},
  };
  for (const Case& k : list) {
    SCOPED_TRACE(k.form);
    XpForm f;
    f.ideqn = k.form;
    f.itempu = kKelvin;
    double y = 0.0, d = 0.0;
    const std::string text = stops([&] { XPEQN(f, 300.0, 1, y, d); });
    EXPECT_NE(text.find(k.message), std::string::npos) << text;
    const std::string lines = report();
    char first[64];
    std::snprintf(first, sizeof first, " ERROR (XPCALC) -- REQUESTED EQUATION FORM %4d\n", k.form);
    EXPECT_NE(lines.find(std::string(first) + "       " + k.line + "\n       *****     EXECUTION TERMINATED     *****"),
              std::string::npos)
        << lines;
    EXPECT_FALSE(propmethods::XPFORMKNOWN(k.form));
  }
  EXPECT_TRUE(propmethods::XPFORMKNOWN(1001));
  EXPECT_TRUE(propmethods::XPFORMKNOWN(48));
}

}  // namespace
