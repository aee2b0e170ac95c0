// Test support for flashes whose target lies in a binary's two-phase band:
// the request's thermodynamics written out in the test (a liquid's and a
// vapour's ln f), the band's ends on it (bubble and dew points), and an
// answer's equilibrium checked on it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "cubicpoint.h"
#include "nrtlbinary.h"
#include "vflfixture.h"

namespace bandmodel {

using ufltest::Vec;
using vfltest::Vf;
using vfltest::VfIn;

inline constexpr double kMissing = -1.5e35;

// The request's thermodynamics: ln f_i of a liquid and of a vapour phase
// of composition c at t (K), p (kPa); and the status of an answer, which a
// set without entropy data gives as -203 (its entropies 0).
struct Model {
  std::function<Vec(const Vec&, double, double)> lnfliq, lnfvap;
  int answered = 0;
};

// A cubic: the liquid on its smallest root, the vapour on its largest.
inline Model cubicmodel(const cubicpoint::Cubic& eos) {
  const auto lnf = [eos](int root) {
    return [eos, root](const Vec& c, double t, double p) {
      Vec f = eos.lnphi(c, t, p, root);
      for (std::size_t i = 0; i < c.size(); ++i) f[i] += std::log(c[i] * p);
      return f;
    };
  };
  return {lnf(-1), lnf(1)};
}

// An NRTL liquid with the modified Raoult law and an ideal vapour; its
// set has no entropy data.
inline Model nrtlmodel(const nrtlbinary::Binary& b) {
  const auto lnfliq = [b](const Vec& x, double t, double) { return b.lnfliq(x, t); };
  const auto lnfvap = [](const Vec& y, double, double p) { return Vec{std::log(y[0] * p), std::log(y[1] * p)}; };
  return {lnfliq, lnfvap, -203};
}

// A bubble (the liquid is z) or dew point (the vapour is z) of the binary
// z at p when solving T, at t when solving P: successive substitution on
// the incipient phase, the secant method on ln of the sum of its
// unnormalised fractions.
inline double saturation(const Model& m, const Vec& z, bool bubble, bool solvet, double fixed, double guess) {
  Vec w = z;
  const auto residual = [&](double v) {
    const double t = solvet ? v : fixed, p = solvet ? fixed : v;
    double sum = 1.0;
    for (int it = 0; it < 200; ++it) {
      const Vec fz = bubble ? m.lnfliq(z, t, p) : m.lnfvap(z, t, p);
      const Vec fw = bubble ? m.lnfvap(w, t, p) : m.lnfliq(w, t, p);
      Vec next(2);
      sum = 0.0;
      for (int i = 0; i < 2; ++i) sum += next[i] = w[i] * std::exp(fz[i] - fw[i]);
      for (int i = 0; i < 2; ++i) w[i] = next[i] / sum;
    }
    return std::log(sum);
  };
  double v0 = guess, v1 = guess * (1.0 + 1e-4), r0 = residual(v0);
  for (int it = 0; it < 100 && std::fabs(v1 - v0) > 1e-13 * v1; ++it) {
    const double r1 = residual(v1), v2 = v1 - r1 * (v1 - v0) / (r1 - r0);
    v0 = v1, r0 = r1, v1 = v2;
  }
  return v1;
}

inline bool isentropic(int type) { return type == 8 || type == 9; }
inline double total(const Vf& o, bool entropy) {
  const double* v = entropy ? o.s : o.h;
  return o.f[0] * v[0] + o.f[1] * v[1] + o.f[2] * v[2];
}

// The smallest tangent-plane distance against the fugacities lnf of trial
// liquids and vapours w1 = 0.0005 .. 0.9995.
inline double mintpd(const Model& m, const Vec& lnf, double t, double p) {
  double least = 0.0;
  for (int k = 1; k < 2000; ++k) {
    const Vec w{k / 2000.0, 1.0 - k / 2000.0};
    for (const Vec& f : {m.lnfliq(w, t, p), m.lnfvap(w, t, p)}) least = std::min(least, w[0] * (f[0] - lnf[0]) + w[1] * (f[1] - lnf[1]));
  }
  return least;
}

// An answer that is two phases in equilibrium on the model: equal
// fugacities (within lnftol in ln f), no trial phase below the tangent
// plane, the component balance of z.
inline void equilibrium(const Model& m, double lnftol, const Vec& z, const Vf& o) {
  ASSERT_EQ(o.ierr, m.answered);
  ASSERT_GT(o.f[0], 0.0);
  ASSERT_GT(o.f[1], 0.0);
  EXPECT_EQ(o.f[2], 0.0);
  const Vec fv = m.lnfvap(o.c[0], o.t, o.p), fl = m.lnfliq(o.c[1], o.t, o.p);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(fv[i], fl[i], lnftol) << "component " << i << " T " << o.t << " P " << o.p;
  EXPECT_GE(mintpd(m, fv, o.t, o.p), -1e-5) << "unstable";
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(o.f[0] * o.c[0][i] + o.f[1] * o.c[1][i], z[i], 1e-12 + 1e-5 * z[i]);
}

}  // namespace bandmodel
