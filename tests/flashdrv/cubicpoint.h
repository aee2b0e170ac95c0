// Test support: fugacity coefficients and departures from the ideal gas
// of the published cubic equations of state, written out independently of
// the library in the flash sweep's model (tools/flashsweep/model.h): Peng
// and Robinson (1976) and Soave (1972) with the Omega_a and Omega_b of the
// reference (tests/kvalfug/data/cubic_systems.json), van der Waals mixing
// with a constant k_ij, R = 8.314471, each phase on its root of lowest
// Gibbs energy; and the tests' measures on it.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "flashsweep/model.h"

namespace cubicpoint {

using Vec = std::vector<double>;
using flashsweep::cubicroots;

// The equation over its components (tc, pc, omega, kij, pr; aggregate).
struct Cubic : flashsweep::Cubic {
  // ln phi of composition c at t (K), p (kPa) on the root of lowest Gibbs
  // energy, or with root -1 the smallest (liquid) and +1 the largest
  // (vapour) root above B; zroot receives the root taken.
  Vec lnphi(const Vec& c, double t, double p, int root, double& zroot) const {
    return flashsweep::lnphiroot(*this, c, t, p, root, &zroot);
  }
  Vec lnphi(const Vec& c, double t, double p, int root = 0) const {
    double z = 0.0;
    return lnphi(c, t, p, root, z);
  }

  // The enthalpy (J/kmol) and entropy (J/(kmol K)) of composition c at t
  // (K), p (kPa) less those of its ideal gas at the same t and p, on the
  // root lnphi takes (root as there; flashsweep::departure in kJ).
  using Departure = flashsweep::Departure;
  Departure departure(const Vec& c, double t, double p, int root = 0) const {
    const Departure d = flashsweep::departure(*this, c, t, p, root);
    return {1000.0 * d.h, 1000.0 * d.s};
  }

  // The largest |ln(w phi(w)) - ln(z phi(z))| over the components of z.
  double lnfgap(const Vec& z, const Vec& inc, double t, double p) const {
    const Vec a = lnphi(z, t, p), b = lnphi(inc, t, p);
    double gap = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i)
      if (z[i] > 0.0) gap = std::max(gap, std::fabs(std::log(inc[i]) + b[i] - std::log(z[i]) - a[i]));
    return gap;
  }

  // A binary: the smallest tangent-plane distance of trial phases w1 =
  // 0.0005 .. 0.9995 against the feed z at t, p.
  double mintpd(const Vec& z, double t, double p) const {
    const Vec lz = lnphi(z, t, p);
    double least = 0.0;
    for (int k = 1; k < 2000; ++k) {
      const Vec tw{k / 2000.0, 1.0 - k / 2000.0};
      const Vec lw = lnphi(tw, t, p);
      double tm = 0.0;
      for (std::size_t i = 0; i < 2; ++i) tm += tw[i] * (std::log(tw[i]) + lw[i] - std::log(z[i]) - lz[i]);
      least = std::min(least, tm);
    }
    return least;
  }

  // Any number of components: the smallest modified tangent-plane distance
  // tm = 1 + sum W_i (ln W_i + ln phi_i(W) - ln z_i - ln phi_i(z) - 1) at
  // the stationary points that successive substitution, ln W_i = ln z_i +
  // ln phi_i(z) - ln phi_i(W), reaches from Wilson's vapour-like (z K) and
  // liquid-like (z / K) trials and from a trial 0.999 of each component
  // (Michelsen, Fluid Phase Equilib. 9 (1982) 1), against the feed z at t,
  // p; 0 where none lies below.
  double minstationary(const Vec& z, double t, double p) const {
    const std::size_t n = z.size();
    const Vec lz = lnphi(z, t, p);
    std::vector<Vec> starts(2, Vec(n));
    for (std::size_t i = 0; i < n; ++i) {
      starts[0][i] = z[i] * wilson(i, t, p);
      starts[1][i] = z[i] / wilson(i, t, p);
    }
    for (std::size_t k = 0; k < n; ++k) {
      starts.emplace_back(n, 0.001 / static_cast<double>(n - 1));
      starts.back()[k] = 0.999;
    }
    double least = 0.0;
    for (Vec w : starts) {
      double tm = 0.0;
      for (int it = 0; it < 2000; ++it) {
        const Vec lw = lnphi(w, t, p);
        double change = 0.0;
        tm = 1.0;
        for (std::size_t i = 0; i < n; ++i) {
          const double d = std::log(z[i]) + lz[i];
          tm += w[i] * (std::log(w[i]) + lw[i] - d - 1.0);
          const double next = std::exp(d - lw[i]);
          change = std::max(change, std::fabs(std::log(next / w[i])));
          w[i] = next;
        }
        if (change < 1e-10) break;
      }
      least = std::min(least, tm);
    }
    return least;
  }
};

// The incipient phase of a saturation point of the feed z with the
// K-values k (z K at a bubble point, z / K at a dew point), normalised.
template <class K>
Vec incipient(const Vec& z, const K& k, bool dew) {
  Vec w(z.size());
  double s = 0.0;
  for (std::size_t i = 0; i < z.size(); ++i) s += w[i] = dew ? z[i] / k[i] : z[i] * k[i];
  for (double& e : w) e /= s;
  return w;
}

// A reference binary on the equation (Peng-Robinson, or Soave-Redlich-Kwong
// with pr false).
inline Cubic binary(const eostest::System& s, bool pr = true) {
  return {{{s.tc[0], s.tc[1]}, {s.pc[0], s.pc[1]}, {s.w[0], s.w[1]}, {{0.0, s.kij}, {s.kij, 0.0}}, pr}};
}

}  // namespace cubicpoint
