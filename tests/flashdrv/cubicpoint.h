// Test support: fugacity coefficients and departures from the ideal gas
// of the published cubic equations of state, written out independently of
// the library: Peng and Robinson (1976) and Soave (1972) with the Omega_a
// and Omega_b of the reference (tests/kvalfug/data/cubic_systems.json),
// van der Waals mixing with a constant k_ij, R = 8.314471, each phase on
// its root of lowest Gibbs energy.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "../propmethods/eosroutefix.h"

namespace cubicpoint {

using Vec = std::vector<double>;

constexpr double kR = 8.314471;

// The real roots of Z^3 + c2 Z^2 + c1 Z + c0 = 0 (Cardano; one root where
// the discriminant is positive, else three), each polished by three Newton
// steps, in the order Cardano gives them.
inline Vec cubicroots(double c2, double c1, double c0) {
  Vec roots;
  const double q = (3.0 * c1 - c2 * c2) / 9.0, r = (9.0 * c2 * c1 - 27.0 * c0 - 2.0 * c2 * c2 * c2) / 54.0;
  const double disc = q * q * q + r * r;
  if (disc > 0.0) {
    roots.push_back(std::cbrt(r + std::sqrt(disc)) + std::cbrt(r - std::sqrt(disc)) - c2 / 3.0);
  } else {
    const double th = std::acos(std::clamp(r / std::sqrt(-q * q * q), -1.0, 1.0));
    for (int k = 0; k < 3; ++k) roots.push_back(2.0 * std::sqrt(-q) * std::cos((th + 2.0 * M_PI * k) / 3.0) - c2 / 3.0);
  }
  for (double& z : roots)
    for (int it = 0; it < 3; ++it) {
      const double f = ((z + c2) * z + c1) * z + c0, d = (3.0 * z + 2.0 * c2) * z + c1;
      if (d != 0.0) z -= f / d;
    }
  return roots;
}

struct Cubic {
  Vec tc, pc, w;
  std::vector<Vec> kij;  // symmetric, zero diagonal
  bool pr = true;
  double d1() const { return pr ? 1.0 + std::sqrt(2.0) : 1.0; }
  double d2() const { return pr ? 1.0 - std::sqrt(2.0) : 0.0; }
  double oa() const { return pr ? 0.45723552892138225 : 0.4274802335403413; }
  double ob() const { return pr ? 0.07779607390388849 : 0.0866403499649577; }
  double m(double om) const {
    return pr ? 0.37464 + 1.54226 * om - 0.26992 * om * om : 0.480 + 1.574 * om - 0.176 * om * om;
  }

  // Wilson's K-value of component i at t (K), p (kPa).
  double wilson(std::size_t i, double t, double p) const {
    return pc[i] / p * std::exp(5.373 * (1.0 + w[i]) * (1.0 - tc[i] / t));
  }

  // The mixture's attraction a, its temperature derivative dadt, the
  // co-volume b, the per-component a_i, b_i and sum_j c_j sqrt(a_i a_j)
  // (1 - k_ij) of composition c at t (K).
  struct Mix {
    double a = 0.0, dadt = 0.0, b = 0.0;
    Vec ai, bi, sa;
  };
  Mix mix(const Vec& c, double t) const {
    const std::size_t n = c.size();
    Mix x{0.0, 0.0, 0.0, Vec(n), Vec(n), Vec(n, 0.0)};
    Vec dlna(n);  // d ln a_i / dT
    for (std::size_t i = 0; i < n; ++i) {
      const double al = 1.0 + m(w[i]) * (1.0 - std::sqrt(t / tc[i]));
      x.ai[i] = oa() * kR * kR * tc[i] * tc[i] / pc[i] * al * al;
      x.bi[i] = ob() * kR * tc[i] / pc[i];
      dlna[i] = -m(w[i]) / (al * std::sqrt(t * tc[i]));
    }
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) {
        x.sa[i] += c[j] * std::sqrt(x.ai[i] * x.ai[j]) * (1.0 - kij[i][j]);
        x.dadt += c[i] * c[j] * std::sqrt(x.ai[i] * x.ai[j]) * (1.0 - kij[i][j]) * 0.5 * (dlna[i] + dlna[j]);
      }
      x.a += c[i] * x.sa[i];
      x.b += c[i] * x.bi[i];
    }
    return x;
  }

  // The compressibility roots above B of the mixture x at t (K), p (kPa),
  // with A and B.
  Vec roots(const Mix& x, double t, double p, double& A, double& B) const {
    A = x.a * p / (kR * kR * t * t), B = x.b * p / (kR * t);
    const double u = d1() + d2(), v = d1() * d2();
    // Z^3 + c2 Z^2 + c1 Z + c0 = 0.
    const double c2 = (u - 1.0) * B - 1.0, c1 = A + (v - u) * B * B - u * B, c0 = -(A * B + v * B * B * (B + 1.0));
    Vec above;
    for (double z : cubicroots(c2, c1, c0))
      if (z > B) above.push_back(z);
    return above;
  }

  // ln phi of composition c at t (K), p (kPa) on the root of lowest Gibbs
  // energy, or with root -1 the smallest (liquid) and +1 the largest
  // (vapour) root above B; zroot receives the root taken.
  Vec lnphi(const Vec& c, double t, double p, int root, double& zroot) const {
    const std::size_t n = c.size();
    const Mix x = mix(c, t);
    double A = 0.0, B = 0.0;
    Vec best(n, std::numeric_limits<double>::quiet_NaN());  // no root above B: no phase
    double gbest = std::numeric_limits<double>::infinity();
    zroot = std::numeric_limits<double>::quiet_NaN();
    for (double z : roots(x, t, p, A, B)) {
      Vec out(n);
      double g = 0.0;
      const double ln = std::log((z + d1() * B) / (z + d2() * B));
      for (std::size_t i = 0; i < n; ++i) {
        out[i] = x.bi[i] / x.b * (z - 1.0) - std::log(z - B) -
                 A / (B * (d1() - d2())) * (2.0 * x.sa[i] / x.a - x.bi[i] / x.b) * ln;
        if (c[i] > 0.0) g += c[i] * (std::log(c[i]) + out[i]);
      }
      if (root != 0 ? (gbest == std::numeric_limits<double>::infinity() || (root > 0) == (z > zroot)) : g < gbest) {
        zroot = z;
        gbest = g;
        best = out;
      }
    }
    return best;
  }
  Vec lnphi(const Vec& c, double t, double p, int root = 0) const {
    double z = 0.0;
    return lnphi(c, t, p, root, z);
  }

  // The enthalpy (J/kmol) and entropy (J/(kmol K)) of composition c at t
  // (K), p (kPa) less those of its ideal gas at the same t and p, on the
  // root lnphi takes (root as there): H - H* = RT (Z - 1) + (T a' - a)/(b
  // (d1 - d2)) ln((Z + d1 B)/(Z + d2 B)), S - S* = R ln(Z - B) + a'/(b (d1
  // - d2)) ln((Z + d1 B)/(Z + d2 B)).
  struct Departure {
    double h = 0.0, s = 0.0;
  };
  Departure departure(const Vec& c, double t, double p, int root = 0) const {
    double z = 0.0;
    lnphi(c, t, p, root, z);
    const Mix x = mix(c, t);
    const double B = x.b * p / (kR * t), ln = std::log((z + d1() * B) / (z + d2() * B));
    const double k = x.b * (d1() - d2());
    // kJ/kmol to J/kmol.
    return {1000.0 * (kR * t * (z - 1.0) + (t * x.dadt - x.a) / k * ln),
            1000.0 * (kR * std::log(z - B) + x.dadt / k * ln)};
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
  return {{s.tc[0], s.tc[1]}, {s.pc[0], s.pc[1]}, {s.w[0], s.w[1]}, {{0.0, s.kij}, {s.kij, 0.0}}, pr};
}

}  // namespace cubicpoint
