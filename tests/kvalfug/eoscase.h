// A cubic equation-of-state case for the tests: pure-component constants
// turned into the kernel's inputs, the mixing rule and the kernel run on one
// composition, with storage sized for every level.
#pragma once

#include <cmath>
#include <vector>

#include "kvalfug/eosmix.h"
#include "kvalfug/tmalpha.h"
#include "kvalfug/tmcubic.h"

namespace kvtest {

inline constexpr double kR = 8.314471;
inline const double kSqrt2 = std::sqrt(2.0);

// The two classic cubics in the kernel's convention (v - d1 b)(v - d2 b), with
// their exact critical constants Omega_a, Omega_b and the published m(omega).
struct Cubic {
  double d1, d2, omega_a, omega_b;
  double m0, m1, m2;  // m = m0 + m1 w + m2 w^2
};
inline const Cubic kSRK{0.0, -1.0, 0.4274802335403413, 0.0866403499649577, 0.480, 1.574, -0.176};
inline const Cubic kPR{-1.0 + std::sqrt(2.0), -1.0 - std::sqrt(2.0), 0.45723552892138225, 0.07779607390388849,
                       0.37464, 1.54226, -0.26992};

// Storage of one mixture block and one kernel output for nc components.
struct EosStore {
  int nc;
  std::vector<double> abar, dabar, amat, bbar, dbbar, bmat;
  std::vector<double> lnphi, dlnphidt, dlnphidp, dlnphidn, dhrdn, dzdn;
  kvalfug::EosMix mix;
  kvalfug::CubicOut out;
  explicit EosStore(int n)
      : nc(n), abar(n), dabar(n), amat(n * n), bbar(n), dbbar(n), bmat(n * n), lnphi(n), dlnphidt(n),
        dlnphidp(n), dlnphidn(n * n), dhrdn(n), dzdn(n) {
    mix.abar = abar;
    mix.dabardt = dabar;
    mix.amat = amat;
    mix.bbar = bbar;
    mix.dbbardt = dbbar;
    mix.bmat = bmat;
    out.lnphi = lnphi;
    out.dlnphidt = dlnphidt;
    out.dlnphidp = dlnphidp;
    out.dlnphidn = dlnphidn;
    out.dhrdn = dhrdn;
    out.dzdn = dzdn;
  }
  EosStore(const EosStore&) = delete;
};

// Components with Soave-type alpha (form 1) and a constant symmetric k_ij.
struct EosCase {
  Cubic eos;
  std::vector<double> tc, pc, w;
  double kij = 0.0;
  int nc() const { return static_cast<int>(tc.size()); }

  // sqrt(a_i) and derivatives at t; b_i.
  struct Pure {
    std::vector<double> sqrta, a, da, d2a, b;
  };
  Pure pure(double t) const {
    const int n = nc();
    Pure p{std::vector<double>(n), std::vector<double>(n), std::vector<double>(n), std::vector<double>(n),
           std::vector<double>(n)};
    std::vector<double> acrit(n), params(3 * n, 0.0);
    std::vector<int32_t> forms(n, 1);
    for (int i = 0; i < n; ++i) {
      acrit[i] = std::sqrt(eos.omega_a * kR * kR * tc[i] * tc[i] / pc[i]);
      params[3 * i] = eos.m0 + eos.m1 * w[i] + eos.m2 * w[i] * w[i];
      p.b[i] = eos.omega_b * kR * tc[i] / pc[i];
    }
    kvalfug::TMALPHA(acrit, params, forms, 3, 3, n, t, tc, p.sqrta, p.a, p.da, p.d2a);
    return p;
  }

  // Mixture block by the quadratic rule at t and y (k = 1 - kij).
  void mix(double t, const std::vector<double>& y, int level, EosStore& s) const {
    const int n = nc();
    const Pure p = pure(t);
    const int np = n > 1 ? n * (n - 1) / 2 : 1;
    std::vector<double> k(np, 1.0 - kij), zero(np, 0.0);
    kvalfug::EosPairs pairs{.k1 = k, .dk1 = zero, .d2k1 = zero};
    kvalfug::EosPure pu{.sqrta = p.sqrta, .dadt = p.da, .d2adt2 = p.d2a, .b = p.b};
    kvalfug::TMMIXQ(pu, pairs, level, n, y, s.mix);
  }

  // The kernel at t, p and y for a phase (1 vapour, 2 liquid).
  void run(double t, double p, const std::vector<double>& y, int phase, int level, EosStore& s,
           int32_t pseudo_switch = 1) const {
    mix(t, y, level, s);
    int32_t flag = -1;
    kvalfug::TMCUBIC(s.mix, {.phase = phase, .level = level, .nc = nc(), .p = p, .pref = 101.325,
                             .d1 = eos.d1, .d2 = eos.d2, .t = t},
                     s.out, pseudo_switch, flag);
    last_flag = flag;
  }
  mutable int32_t last_flag = -1;
};

}  // namespace kvtest
