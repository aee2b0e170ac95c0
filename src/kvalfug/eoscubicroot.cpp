// The root search of the cubic equations of state: a bracketed Newton phase,
// a third-order phase, deflation and the choice of the phase's root.
#include <cmath>
#include <cstdint>

#include "datamgr/textutil.h"
#include "kvalfug/tmcubic.h"

namespace kvalfug {

namespace {

// A bound on the Newton and third-order phases: the bracket [zlo, zhi] holds
// them, but steps of 1e-15 relative can stall at a near-double root, where
// bisection of the bracket takes over.
constexpr int kMaxSteps = 100;

}  // namespace

double eos_cubic_root(double c2, double c1, double c0, double bb, double aa, double top, double ftop,
                      double steptol, bool deflate_direct, int32_t phase) {
  auto f = [&](double z) { return ((z + c2) * z + c1) * z + c0; };
  auto df = [&](double z) { return (3.0 * z + 2.0 * c2) * z + c1; };

  if (aa <= 0.0) {
    // The attraction does not hold the fluid together: one root at or above B + 1.
    double z = bb + 1.0;
    while (df(z) <= 0.5) z += 0.1;
    const double tol = steptol * (bb + 1.0);
    for (int k = 0; k < 50; ++k) {
      const double step = f(z) / df(z);
      if (std::fabs(step) <= tol) break;
      const double zn = z - step;
      if (std::fabs(zn - z) <= tol) break;
      z = zn;
      if (std::fabs(step / zn) <= 1e-10) break;
    }
    return z;
  }

  const double q = 4.0 * c1 * c1 * c1 - c1 * c1 * c2 * c2 + 27.0 * c0 * c0 - 18.0 * c0 * c1 * c2 +
                   4.0 * c0 * c2 * c2 * c2;
  double zlo = 1.0000000001 * bb, zhi = 0.9999999999 * top;
  // The bracket is drawn in from B and the top, but not past the root at the
  // top: a gas at a low pressure has its root within A of the top, often
  // closer than 1e-10 (f is negative below that root and A at the top).
  if (f(zhi) < 0.0) zhi = top;
  const double fb = f(bb);
  double z;
  bool done = false;
  if (q > 0.0) {
    const double zi = -c2 / 3.0;
    if (zi < bb || zi > top) {
      z = (zlo + zhi) / 2.0;
    } else {
      const double fi = f(zi);
      if (fi > 0.0) {
        zhi = zi;
        z = bb - fb * (zi - bb) / (fi - fb);
      } else if (fi < 0.0) {
        zlo = zi;
        z = top - ftop * (top - zi) / (ftop - fi);
      } else {
        z = zi;
        done = true;
      }
    }
  } else {
    z = top - ftop * (top - bb) / (ftop - fb);
  }

  // Newton phase, then the third-order phase. f(Z) counts as zero at 1e-20
  // of the size of its terms (at most 1e-20): at a low pressure the terms
  // of a liquid root are all tiny, and an absolute test would end the
  // search at its starting point. The size is formed only where |f| lies
  // within the largest bound, 1e-20.
  bool third = false;
  for (int k = 0; !done; ++k) {
    const double fz = f(z);
    if (std::fabs(fz) <= 1e-20) {
      const double fsize = std::fabs(z * z * z) + std::fabs(c2 * z * z) + std::fabs(c1 * z) + std::fabs(c0);
      if (std::fabs(fz) <= 1e-20 * (fsize < 1.0 ? fsize : 1.0)) break;
    }
    if (fz > 0.0)
      zhi = z;
    else
      zlo = z;
    const double d = df(z);
    const double tol = steptol * z;
    double zn;
    if (k >= kMaxSteps) {
      // Stalled: bisect the bracket.
      if (zhi - zlo <= tol || k >= 3 * kMaxSteps) break;
      z = (zlo + zhi) / 2.0;
    } else if (!third) {
      if (d > 0.0) {
        const double step = fz / d;
        if (std::fabs(step) <= tol) break;
        zn = z - step;
        if (zn < zlo) zn = zlo;
        if (zn > zhi) zn = zhi;
      } else {
        zn = (zlo + zhi) / 2.0;
      }
      if (std::fabs(zn - z) <= tol) break;
      const double zold = z;
      z = zn;
      if (!(d < 0.0 || std::fabs((zold - zn) / zn) > 0.01)) third = true;
    } else {
      const double r = fz / d;
      const double step = r * (1.0 + r * (3.0 * z + c2) / d);
      if (std::fabs(step) <= tol) break;
      zn = z - step;
      if (zn <= zlo)
        zn = (z + zlo) / 2.0;
      else if (zn >= zhi)
        zn = (z + zhi) / 2.0;
      if (!(std::fabs(zn - z) > tol)) break;
      z = zn;
    }
  }
  if (q >= 0.0) return z;

  // Three real roots: the other two from the deflated quadratic.
  const double z1 = z;
  const double q1 = z1 + c2;
  const double q0 = deflate_direct ? z1 * q1 + c1 : (datamgr::FUZZYCMP2(z1, 0.0) == 0 ? 0.0 : -c0 / z1);
  const double disc = q1 * q1 - 4.0 * q0;
  double z2 = z1, z3 = z1;
  if (std::fabs(disc) >= 1e-20) {
    // Three real roots leave a quadratic with real roots: a negative
    // discriminant is rounding at a double root, taken as 0.
    const double sq = std::sqrt(std::fmax(disc, 0.0));
    const double r = -(q1 + (q1 >= 0.0 ? sq : -sq)) / 2.0;
    z2 = r;
    z3 = datamgr::FUZZYCMP2(r, 0.0) == 0 ? 0.0 : q0 / r;
  }
  const double roots[3] = {z1, z2, z3};
  if (phase == 1) {
    double best = bb;
    bool found = false;
    for (double r : roots)
      if (r > bb && r <= top && (!found || r > best)) best = r, found = true;
    return best;
  }
  double best = top;
  bool found = false;
  for (double r : roots)
    if (r >= bb && r < top && (!found || r < best)) best = r, found = true;
  return best;
}

}  // namespace kvalfug
