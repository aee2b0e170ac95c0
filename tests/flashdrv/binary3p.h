// Test support: a binary liquid of an activity model beside an ideal
// vapour, written out in the test (ln f_i = ln x_i gamma_i Psat_i of a
// liquid, ln y_i P of the vapour): its two liquids at T, its three-phase
// point at P, and the tangent-plane distance of trial phases against a
// phase of an answer, scanned over the whole composition range.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace binary3p {

using Vec = std::vector<double>;
// ln f_i (f in kPa) of a liquid x at t.
using LnF = std::function<Vec(const Vec& x, double t)>;

inline Vec pair(double x0) { return {x0, 1.0 - x0}; }

// The two liquids of equal fugacities at t: Newton's method on the logits
// of their first component's fractions xa and xb (in/out), which keeps
// nearly pure liquids inside (0, 1). False where they merge or do not
// settle.
inline bool liquids(const LnF& f, double t, double& xa, double& xb) {
  const auto residual = [&](double ua, double ub) {
    const Vec fa = f(pair(1.0 / (1.0 + std::exp(-ua))), t), fb = f(pair(1.0 / (1.0 + std::exp(-ub))), t);
    return Vec{fa[0] - fb[0], fa[1] - fb[1]};
  };
  double ua = std::log(xa / (1.0 - xa)), ub = std::log(xb / (1.0 - xb));
  for (int it = 0; it < 100; ++it) {
    const Vec r = residual(ua, ub);
    const double h = 1e-6;
    const Vec ra = residual(ua + h, ub), rb = residual(ua, ub + h);
    const double j11 = (ra[0] - r[0]) / h, j12 = (rb[0] - r[0]) / h, j21 = (ra[1] - r[1]) / h,
                 j22 = (rb[1] - r[1]) / h;
    const double det = j11 * j22 - j12 * j21;
    double da = (r[0] * j22 - r[1] * j12) / det, db = (j11 * r[1] - j21 * r[0]) / det;
    const double big = std::max(std::fabs(da), std::fabs(db));
    if (big > 1.0) da /= big, db /= big;
    ua -= da, ub -= db;
    if (std::fabs(da) + std::fabs(db) < 1e-13) {
      xa = 1.0 / (1.0 + std::exp(-ua)), xb = 1.0 / (1.0 + std::exp(-ub));
      return std::fabs(xa - xb) > 1e-6;
    }
  }
  return false;
}

// A three-phase point: T and the first component's fractions of the two
// liquids (xa below xb) and of the vapour.
struct Point {
  double t = 0.0, xa = 0.0, xb = 0.0, y = 0.0;
};

// The three-phase point at p (kPa): the liquids at T, T where their
// bubble pressure sum f_i is p, by the secant method from t0 and t1; xa
// and xb start the liquids.
inline Point threephase(const LnF& f, double p, double t0, double t1, double xa, double xb) {
  const auto residual = [&](double t) {
    liquids(f, t, xa, xb);
    const Vec g = f(pair(xa), t);
    return std::log(std::exp(g[0]) + std::exp(g[1])) - std::log(p);
  };
  double r0 = residual(t0);
  for (int it = 0; it < 100 && std::fabs(t1 - t0) > 1e-12; ++it) {
    const double r1 = residual(t1), t2 = t1 - r1 * (t1 - t0) / (r1 - r0);
    t0 = t1, r0 = r1, t1 = t2;
  }
  liquids(f, t1, xa, xb);
  Point s;
  s.t = t1;
  s.xa = std::min(xa, xb);
  s.xb = std::max(xa, xb);
  const Vec g = f(pair(s.xa), t1);
  s.y = std::exp(g[0]) / p;
  return s;
}

// The least tangent-plane distance sum w_i (ln f_i(w) - lnf_i) of a trial
// liquid and of a trial vapour (ln f_i = ln w_i p) at t and p against the
// plane of a phase with fugacities lnf, over first-component fractions
// spread evenly in their logit from 1e-13 to 1 - 1e-13: a negative value
// is a phase set below the answer's (that phase's) plane.
inline double mintpd(const LnF& f, const Vec& lnf, double t, double p) {
  double least = 0.0;
  for (double u = -30.0; u <= 30.0; u += 0.02) {
    const Vec w = pair(1.0 / (1.0 + std::exp(-u)));
    const Vec g = f(w, t);
    double liquid = 0.0, vapour = 0.0;
    for (int i = 0; i < 2; ++i) {
      liquid += w[i] * (g[i] - lnf[i]);
      vapour += w[i] * (std::log(w[i] * p) - lnf[i]);
    }
    least = std::min({least, liquid, vapour});
  }
  return least;
}

}  // namespace binary3p
