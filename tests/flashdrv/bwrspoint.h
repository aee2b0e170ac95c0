// Test support: the Benedict-Webb-Rubin-Starling equation of state written
// out from its published form (Starling, Fluid Thermodynamic Properties for
// Light Petroleum Systems, Gulf Publishing, Houston, 1973), independently of
// the library: Starling's eleven parameters and k_ij of methane, ethane,
// propane, n-butane and n-octane (the book's table, as data/methods/bwrs.tsv
// and bwrs_kij.tsv hold them), Starling's mixing rules, English engineering
// units (T degR = 1.8 K, P psia = 0.145038 kPa, rho lbmol/ft3, R = 10.7335
// psia ft3/(lbmol degR), the constants the library's data are given in).
// The residual Helmholtz energy is the closed form of the pressure integral
// int_0^rho (P - rho R T)/rho'^2 drho'; ln phi_i is its central difference in
// the mole numbers at constant volume, minus ln Z. Every density root of a
// composition is found by scanning the isotherm.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace bwrspoint {

using Vec = std::vector<double>;
// B0, A0, C0, gamma, b, a, alpha, c, D0, d, E0 (psia, ft3, lbmol, degR).
using Params = std::array<double, 11>;

struct Comp {
  const char* key;
  Params p;
};

inline const Comp kC1{"C1", {0.723251, 7520.29, 2.71092e8, 1.48640, 0.925404, 2574.89, 0.468828, 4.37222e8,
                             1.07737e10, 4.74891e4, 3.01122e10}};
inline const Comp kC2{"C2", {0.826059, 13439.3, 29.5195e8, 2.99656, 3.11206, 22404.5, 0.909681, 68.1826e8,
                             25.7477e10, 70.2189e4, 1468.19e10}};
inline const Comp kC3{"C3", {0.964762, 18634.7, 79.6178e8, 4.56182, 5.46248, 40066.4, 2.01402, 274.461e8,
                             45.3708e10, 1505.20e4, 2560.53e10}};
inline const Comp kNc4{"NC4", {1.56588, 32544.7, 137.436e8, 7.54122, 9.14066, 71181.8, 4.00985, 700.044e8,
                               33.3159e10, 3642.38e4, 230.902e10}};
inline const Comp kNc8{"NC8", {4.86965, 81690.6, 996.546e8, 21.9888, 10.5907, 131646, 34.5124, 6420.53e8,
                               790.575e10, 18590.6e4, 3464.19e10}};

// Starling's k_ij of the pairs among those five (0 for a pair not listed).
inline double starlingkij(const std::string& a, const std::string& b) {
  struct Pair {
    const char *i, *j;
    double k;
  };
  static const Pair pairs[] = {{"C1", "C2", 0.01},    {"C1", "C3", 0.023},    {"C1", "NC4", 0.031},
                               {"C1", "NC8", 0.07},   {"C2", "C3", 0.0031},   {"C2", "NC4", 0.0045},
                               {"C2", "NC8", 0.01},   {"C3", "NC4", 0.0035},  {"C3", "NC8", 0.008},
                               {"NC4", "NC8", 0.002}};
  for (const Pair& p : pairs)
    if ((a == p.i && b == p.j) || (a == p.j && b == p.i)) return p.k;
  return 0.0;
}

constexpr double kR = 10.7335, kTfac = 1.8, kPfac = 0.145038;

struct Eos {
  std::vector<Params> c;
  std::vector<Vec> kij;  // symmetric, zero diagonal
  int gridsteps = 2000;  // points of the isotherm scan of roots

  explicit Eos(const std::vector<Comp>& comps) {
    const std::size_t n = comps.size();
    kij.assign(n, Vec(n, 0.0));
    for (std::size_t i = 0; i < n; ++i) {
      c.push_back(comps[i].p);
      for (std::size_t j = 0; j < n; ++j)
        if (i != j) kij[i][j] = starlingkij(comps[i].key, comps[j].key);
    }
  }

  // Starling's mixing rules on the mole fractions x.
  Params mix(const Vec& x) const {
    const std::size_t n = c.size();
    Params m{};
    double sg = 0.0, cb[11] = {};
    for (std::size_t i = 0; i < n; ++i) {
      m[0] += x[i] * c[i][0];
      sg += x[i] * std::sqrt(c[i][3]);
      for (int r : {4, 5, 6, 7, 9}) cb[r] += x[i] * std::cbrt(c[i][r]);
      for (std::size_t j = 0; j < n; ++j) {
        const double f = 1.0 - kij[i][j];
        m[1] += x[i] * x[j] * std::sqrt(c[i][1] * c[j][1]) * f;
        m[2] += x[i] * x[j] * std::sqrt(c[i][2] * c[j][2]) * std::pow(f, 3);
        m[8] += x[i] * x[j] * std::sqrt(c[i][8] * c[j][8]) * std::pow(f, 4);
        m[10] += x[i] * x[j] * std::sqrt(c[i][10] * c[j][10]) * std::pow(f, 5);
      }
    }
    m[3] = sg * sg;
    for (int r : {4, 5, 6, 7, 9}) m[r] = std::pow(cb[r], 3);
    return m;
  }

  // The coefficients of P = rho R T + B2 rho^2 + B3 rho^3 + B6 rho^6 + B7 rho^3 (1 + g rho^2) exp(-g rho^2).
  struct Coef {
    double b2, b3, b6, b7, g;
  };
  static Coef coef(const Params& m, double t) {
    const double B0 = m[0], A0 = m[1], C0 = m[2], g = m[3], b = m[4], a = m[5], al = m[6], cc = m[7], D0 = m[8],
                 d = m[9], E0 = m[10];
    return {B0 * kR * t - A0 - C0 / (t * t) + D0 / (t * t * t) - E0 / (t * t * t * t), b * kR * t - a - d / t,
            al * (a + d / t), cc / (t * t), g};
  }

  // P (psia) at rho (lbmol/ft3), t (degR).
  double pressure(const Vec& x, double rho, double t) const {
    const Coef k = coef(mix(x), t);
    const double r2 = rho * rho, e = std::exp(-k.g * r2);
    return rho * kR * t + k.b2 * r2 + k.b3 * r2 * rho + k.b6 * r2 * r2 * r2 + k.b7 * r2 * rho * (1.0 + k.g * r2) * e;
  }

  // A_res / (n R T) at rho, t: the pressure integral in closed form,
  // B2 rho + B3 rho^2/2 + B6 rho^5/5 + (B7/g)(1 - (1 + g rho^2/2) exp(-g rho^2)).
  double ares(const Vec& x, double rho, double t) const {
    const Coef k = coef(mix(x), t);
    const double r2 = rho * rho, e = std::exp(-k.g * r2);
    return (k.b2 * rho + 0.5 * k.b3 * r2 + 0.2 * k.b6 * r2 * r2 * rho + k.b7 / k.g * (1.0 - (1.0 + 0.5 * k.g * r2) * e)) /
           (kR * t);
  }

  // ln phi_i of x at rho, t: d(n a_res)/dn_i at constant T and V by central
  // differences, minus ln Z.
  Vec lnphi(const Vec& x, double rho, double t) const {
    const std::size_t n = x.size();
    const double v = 1.0 / rho, z = pressure(x, rho, t) / (rho * kR * t), h = 1e-5;
    const auto nares = [&](const Vec& moles) {
      double total = 0.0;
      for (double m : moles) total += m;
      Vec f(n);
      for (std::size_t i = 0; i < n; ++i) f[i] = moles[i] / total;
      return total * ares(f, total / v, t);
    };
    Vec out(n);
    for (std::size_t i = 0; i < n; ++i) {
      Vec up = x, down = x;
      up[i] += h;
      down[i] -= h;
      out[i] = (nares(up) - nares(down)) / (2.0 * h) - std::log(z);
    }
    return out;
  }

  // The mechanically stable density roots (dP/drho > 0) of P (psia) at t
  // (degR), rising: sign changes of P(rho) - P on a grid to 4 lbmol/ft3
  // (gridsteps points, closer at low densities),
  // closed by bisection.
  Vec roots(const Vec& x, double t, double p) const {
    Vec out;
    double lo = 0.0, flo = -p;
    for (int s = 1; s <= gridsteps; ++s) {
      const double u = static_cast<double>(s) / gridsteps, hi = 4.0 * u * u, fhi = pressure(x, hi, t) - p;
      if ((flo < 0.0) != (fhi < 0.0) && flo < 0.0) {  // rising through P
        double a = lo, b = hi;
        for (int k = 0; k < 200 && b - a > 1e-15 * b; ++k) {
          const double m = 0.5 * (a + b);
          (pressure(x, m, t) - p < 0.0 ? a : b) = m;
        }
        out.push_back(0.5 * (a + b));
      }
      lo = hi;
      flo = fhi;
    }
    return out;
  }

  // Reduced residual Gibbs energy sum x ln phi = a_res + Z - 1 - ln Z.
  double gres(const Vec& x, double rho, double t) const {
    const double z = pressure(x, rho, t) / (rho * kR * t);
    return ares(x, rho, t) + z - 1.0 - std::log(z);
  }

  // The root of lowest Gibbs energy of x at t, p (internal units); 0 when none.
  double stableroot(const Vec& x, double t, double p) const {
    double best = 0.0, g = std::numeric_limits<double>::infinity();
    for (double r : roots(x, t, p)) {
      const double gr = gres(x, r, t);
      if (gr < g) {
        g = gr;
        best = r;
      }
    }
    return best;
  }
};

// Z of a density at t (degR), p (psia).
inline double zof(double rho, double t, double p) { return p / (rho * kR * t); }

}  // namespace bwrspoint
