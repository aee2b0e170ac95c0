// CUBICROOTS: Newton steps with deflation, the closed form, and the choice of
// the first root.
#include "numerics/cubicroots.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace numerics {

namespace {

double poly(double a2, double a1, double a0, double x) { return ((x + a2) * x + a1) * x + a0; }
double slope(double a2, double a1, double x) { return (3.0 * x + 2.0 * a2) * x + a1; }

// Newton steps from x (the first one at most |dxmax|), then the accelerated
// steps; false when they give up (|f| stops decreasing or f' changes sign).
bool newton_root(double a2, double a1, double a0, double& x, double dxmax, double tol) {
  double f = poly(a2, a1, a0, x);
  // The strict relative test cannot hold at x = 0, so a root at exactly 0 is left to the closed
  // form.
  if (std::fabs(f) < std::fabs(x) * tol) return true;
  double d = slope(a2, a1, x);
  if (std::fabs(d) < tol || std::fabs(f / d) > std::fabs(dxmax)) return false;
  x -= f / d;
  for (int kind = 0; kind < 2; ++kind) {
    // Up to ten plain Newton steps run first, then up to ten accelerated ones; f and d carry the
    // previous point's values for the progress test.
    for (int step = 0; step < 10; ++step) {
      const double fn = poly(a2, a1, a0, x);
      if (std::fabs(fn) < std::fabs(x) * tol) return true;
      const double dn = slope(a2, a1, x);
      if (std::fabs(fn) >= std::fabs(f) || (dn < 0.0) != (d < 0.0) || dn == 0.0) return false;
      // The accelerated step stretches or shortens the Newton step by 1 + fn/f: a residual falling
      // from 4 to 1 gives 1.25. Since |fn| is below |f| here, the factor lies between 0 and 2.
      x -= kind == 0 ? fn / dn : (fn / f + 1.0) * fn / dn;
      f = fn;
      d = dn;
    }
  }
  return false;
}

}  // namespace

void CUBICROOTS(int32_t mode, double a2, double a1, double a0, double& x1, double& x2, double& x3,
                int32_t& nroot, int32_t newton, double dxmax, double tol) {
  bool by_newton = false;
  if (newton != 0) {
    // Newton works on a copy, so a failed attempt leaves x1 as it was.
    double x = x1;
    if (newton_root(a2, a1, a0, x, dxmax, tol)) {
      by_newton = true;
      // Dividing out x leaves the quadratic t^2 + b t + c. For roots 1, 2, 3 (a2 = -6, a1 = 11, a0
      // = -6) and x = 1: b = -5, c = 6, h = -2.5, r = 0.5, so x2 = 3 and x3 = 2.
      const double b = a2 + x;
      const double c = x * b + a1;
      const double h = b / 2.0;
      x1 = x;
      if (h * h - c <= 0.0) {
        nroot = 1;
        x2 = x3 = x;
      } else {
        nroot = 3;
        const double r = std::sqrt(h * h - c);
        // The sign is chosen so that h and r add instead of cancelling. This also keeps x2 away
        // from 0, so the other root follows from the product c.
        x2 = h > 0.0 ? -h - r : -h + r;
        x3 = c / x2;
      }
    }
  }
  if (!by_newton) {
    // Closed form of the reduced cubic x = t - a2/3.
    const double p = a1 - a2 * a2 / 3.0;
    const double q = 2.0 * a2 * a2 * a2 / 27.0 - a2 * a1 / 3.0 + a0;
    const double disc = q * q / 4.0 + p * p * p / 27.0;
    const double shift = -a2 / 3.0;
    // A negative disc needs p < 0, so both square roots below are real. Roots 1, 2, 3 give p = -1,
    // q = 0, phi = pi/2 and shift 2, hence x1 = 3, x2 = 1, x3 = 2.
    if (disc < 0.0) {
      const double m = 2.0 * std::sqrt(-p / 3.0);
      // The clamp keeps rounding from pushing the argument outside the range of acos.
      const double phi = std::acos(std::clamp(-q / 2.0 / std::sqrt(-p * p * p / 27.0), -1.0, 1.0));
      const double t0 = m * std::cos(phi / 3.0);
      const double t1 = m * std::cos(phi / 3.0 - 2.0 * std::numbers::pi / 3.0);
      const double t2 = m * std::cos(phi / 3.0 + 2.0 * std::numbers::pi / 3.0);
      // t0 >= t1 >= t2 for phi in [0, pi].
      x1 = t0 + shift;
      x2 = t2 + shift;
      x3 = t1 + shift;
      nroot = 3;
    } else {
      const double s = std::sqrt(disc);
      // cbrt accepts negative arguments, so either term may be negative. A disc of 0, a repeated
      // root, also ends here with nroot 1.
      const double t = std::cbrt(-q / 2.0 + s) + std::cbrt(-q / 2.0 - s);
      x1 = x2 = x3 = t + shift;
      nroot = 1;
    }
  }
  if (nroot != 3) return;

  double* r[3] = {&x1, &x2, &x3};
  const double first = x1;
  // The strict comparisons passed in keep the earlier root on a tie. Without swap the old x1 is
  // lost and the chosen root stands in two places.
  auto pick = [&](auto better, bool swap) {
    int k = 0;
    for (int j = 1; j < 3; ++j)
      if (better(*r[j], *r[k])) k = j;
    if (swap)
      std::swap(*r[0], *r[k]);
    else
      *r[0] = *r[k];
  };
  switch (mode) {
    case 1: pick([](double a, double b) { return a > b; }, true); break;
    case 2: {
      int k = -1;
      for (int j = 0; j < 3; ++j)
        if (*r[j] > 0.0 && (k < 0 || *r[j] < *r[k])) k = j;
      // With no positive root k stays -1 and the order is kept. Roots -1, 3, 2 become 2, 3, -1.
      if (k > 0) std::swap(*r[0], *r[k]);
      break;
    }
    case -1: pick([](double a, double b) { return a > b; }, false); break;
    case -2: pick([](double a, double b) { return a < b; }, false); break;
    case -3: pick([](double a, double b) { return a < b; }, true); break;
    case -4: pick([](double a, double b) { return std::fabs(a) > std::fabs(b); }, true); break;
    case -5: pick([](double a, double b) { return std::fabs(a) < std::fabs(b); }, true); break;
    default: break;
  }
  // A deflated root moved into x1 is refined by Newton steps once more.
  if (by_newton && x1 != first) {
    double x = x1;
    // If the refinement gives up, the deflated value stays.
    if (newton_root(a2, a1, a0, x, dxmax, tol)) x1 = x;
  }
}

}  // namespace numerics
