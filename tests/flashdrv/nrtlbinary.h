// Test support: a binary liquid by NRTL (Renon and Prausnitz 1968), tau_ij
// = A_ij / (R T) with A in cal/mol and alpha constant, its excess enthalpy,
// and vapour pressures ln P[Pa] = C1 + C2/T + C3 ln T + C4 T^C5 (the form of
// Perry's Handbook, 8th ed., Table 2-8), written out independently of the
// library.
#pragma once

#include <cmath>
#include <vector>

namespace nrtlbinary {

using Vec = std::vector<double>;

constexpr double kRcal = 1.98720425864083;  // cal/(mol K)
constexpr double kR = 8.314471;             // kJ/(kmol K), the sets' gas constant

struct Binary {
  double a[2][2];   // A_ij, cal/mol (A_ii = 0)
  double alpha;
  double vp[2][5];  // C1..C5 of each component's vapour pressure

  // ln gamma of liquid x at t (K).
  Vec lngamma(const Vec& x, double t) const {
    double tau[2][2], g[2][2], s[2] = {0.0, 0.0}, c[2] = {0.0, 0.0};
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        tau[i][j] = a[i][j] / (kRcal * t);
        g[i][j] = std::exp(-alpha * tau[i][j]);
      }
    for (int i = 0; i < 2; ++i)
      for (int k = 0; k < 2; ++k) {
        s[i] += x[k] * g[k][i] * tau[k][i];
        c[i] += x[k] * g[k][i];
      }
    Vec lng(2);
    for (int i = 0; i < 2; ++i) {
      lng[i] = s[i] / c[i];
      for (int j = 0; j < 2; ++j) lng[i] += x[j] * g[i][j] / c[j] * (tau[i][j] - s[j] / c[j]);
    }
    return lng;
  }

  // ln of component i's vapour pressure in kPa at t.
  double lnpsat(int i, double t) const {
    const double* v = vp[i];
    return v[0] + v[1] / t + v[2] * std::log(t) + v[3] * std::pow(t, v[4]) - std::log(1000.0);
  }

  // ln f_i (f in kPa) of liquid x at t: x gamma Psat.
  Vec lnfliq(const Vec& x, double t) const {
    const Vec lng = lngamma(x, t);
    return {std::log(x[0]) + lng[0] + lnpsat(0, t), std::log(x[1]) + lng[1] + lnpsat(1, t)};
  }

  // The excess enthalpy (kJ/kmol) of liquid x at t: -R T^2 d(G^E/RT)/dT
  // with G^E/RT = x1 x2 sum over the pairs of tau G / (x_a + x_b G), each
  // term differentiated through tau (d tau/dT = -tau/T).
  double hexcess(const Vec& x, double t) const {
    double sum = 0.0;
    for (int i = 0; i < 2; ++i) {
      const int j = 1 - i;
      const double tau = a[j][i] / (kRcal * t), g = std::exp(-alpha * tau);
      const double d = x[i] + x[j] * g;
      const double dfdtau = (g * (1.0 - alpha * tau) * d + tau * g * alpha * x[j] * g) / (d * d);
      sum += tau * dfdtau;
    }
    return kR * t * x[0] * x[1] * sum;
  }
};

}  // namespace nrtlbinary
