// XEXTRP: the next step of a one-variable root search from its history of
// three points; QUADSTEP: the three-point fit and its root.
#include "numerics/xextrp.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "numerics/bracketstep.h"
#include "numerics/flashtol.h"
#include "numerics/fuzzycmp.h"

namespace numerics {

namespace {

double sgn(double v) { return v < 0.0 ? -1.0 : 1.0; }
bool fuzzyzero(double v) { return FUZZYCMP(v, 0.0) == 0; }

// The straight line through point 1 and the farther of points 0 and 2.
double line(std::span<const double, 3> y, std::span<const double, 3> x, std::span<double, 3> c) {
  const int f = std::fabs(x[1] - x[0]) <= std::fabs(x[2] - x[1]) ? 2 : 0;
  c[0] = 0.0;
  c[1] = x[1] == x[f] ? 0.0 : (y[1] - y[f]) / (x[1] - x[f]);
  c[2] = y[1] - c[1] * x[1];
  return fuzzyzero(c[1]) ? 0.5 * (x[1] + x[f]) : -c[2] / c[1];
}

// The point (of the three) whose abscissa is the left end of the reference
// interval of the quadratic roots, from the signs of the residuals.
int reference(std::span<const double, 3> y) {
  const double y1 = y[0], y2 = y[1], y3 = y[2];
  if (y3 >= 0.0) {
    if ((y1 > 0.0 && y2 <= 0.0) || (y1 <= 0.0 && y2 <= 0.0)) return 1;
    if (y1 <= 0.0 && y2 > 0.0) return 0;
  } else {
    if (y1 >= 0.0 && y2 >= 0.0) return 1;
    if (y1 >= 0.0 && y2 < 0.0) return 0;
  }
  return std::fabs(y2) < std::fabs(y1) ? 1 : 0;
}

}  // namespace

double QUADSTEP(std::span<const double, 3> y, std::span<const double, 3> x, int32_t mode, std::span<double, 3> c) {
  // y = c0 f(x) + c1 x + c2 with f(x) = x^2 (x^3 in mode 3), by elimination of c2.
  const auto f = [mode](double v) { return mode == 3 ? v * v * v : v * v; };
  const double det = (f(x[0]) - f(x[1])) * (x[1] - x[2]) - (f(x[1]) - f(x[2])) * (x[0] - x[1]);
  if (fuzzyzero(det)) {
    const double root = line(y, x, c);
    return mode == 1 ? root : 0.0;
  }
  c[0] = ((y[0] - y[1]) * (x[1] - x[2]) - (y[1] - y[2]) * (x[0] - x[1])) / det;
  c[1] = (y[0] - y[1] - c[0] * (f(x[0]) - f(x[1]))) / (x[0] - x[1]);
  c[2] = y[0] - c[0] * f(x[0]) - c[1] * x[0];
  if (mode != 1) return 0.0;

  if (y[0] >= 0.0 && y[2] <= 0.0 && x[1] != x[2]) {
    // Slopes of the two intervals compared without dividing: one 100 times
    // the other or more takes the midpoint of the sign change.
    const double s12 = std::fabs(y[1] - y[0]) * std::fabs(x[2] - x[1]);
    const double s23 = std::fabs(y[2] - y[1]) * std::fabs(x[1] - x[0]);
    if (s12 >= 100.0 * s23 || s23 >= 100.0 * s12) return y[1] <= 0.0 ? 0.5 * (x[0] + x[1]) : 0.5 * (x[1] + x[2]);
  }
  const double disc = c[1] * c[1] - 4.0 * c[0] * c[2];
  if (fuzzyzero(c[1]) || std::fabs(c[0]) < std::fabs(c[1]) * 1e-6 || fuzzyzero(c[0]) || disc < 0.0)
    return line(y, x, c);
  const double plus = (-c[1] + std::sqrt(disc)) / (2.0 * c[0]);
  const double minus = (-c[1] - std::sqrt(disc)) / (2.0 * c[0]);
  const double ref = 0.5 * (x[static_cast<std::size_t>(reference(y))] + x[2]);
  return std::fabs(minus - ref) < std::fabs(plus - ref) ? minus : plus;
}

void XEXTRP(int32_t n, double e, double x, std::span<double, 3> ehist, std::span<double, 3> vhist, double dxmax,
            double& dx) {
  dx = 0.0;
  int flag = 1;
  bool search = true;  // false: go straight to the limit
  if (n <= 3) {
    ehist[2] = e;
    vhist[2] = x;
    if (n <= 2) {
      dx = dxmax;
      ehist[1] = e;
      vhist[1] = x;
      if (n <= 1) {
        ehist[0] = e;
        vhist[0] = x;
        search = false;
      }
    }
  } else {
    dx = flashtol(21) * x;
    bool far = false;
    if (sgn(e) * sgn(ehist[0]) < 0.0 && sgn(ehist[1]) * sgn(ehist[2]) >= 0.0 && sgn(e) * sgn(ehist[1]) >= 0.0) {
      // The new point lies across the root from the oldest one, beside the two newer ones.
      const double d = vhist[0] - vhist[1];
      bool near = true;
      if (d != 0.0) {
        dx = (vhist[0] - x) / d;
        near = std::fabs(dx) <= 0.1;
        far = !near;
      }
      if (near) {
        dx = std::max(std::fabs(vhist[0]), std::fabs(d)) * flashtol(23) * (d < 0.0 ? -1.0 : 1.0);
        search = false;
      }
    }
    if (!far) {
      ehist[0] = ehist[1];
      vhist[0] = vhist[1];
    }
    ehist[1] = ehist[2];
    vhist[1] = vhist[2];
    ehist[2] = e;
    vhist[2] = x;
  }
  if (search && n >= 3) {
    // Spacing of the values.
    const double tol = flashtol(22);
    if (std::fabs(vhist[1] - vhist[2]) >= std::fabs(vhist[1]) * tol) {
      flag = 3;
    } else if (std::fabs(vhist[0] - vhist[1]) < std::fabs(vhist[0]) * tol) {
      search = false;  // the three values coincide
    }
  }
  if (search) {
    if (sgn(ehist[0]) != sgn(ehist[1]) || sgn(ehist[0]) != sgn(ehist[2])) {
      // Bracketed: interpolate inside the sign change.
      std::array<int, 3> o{0, 1, 2};
      std::sort(o.begin(), o.end(), [&](int a, int b) { return vhist[a] < vhist[b]; });
      double x1 = vhist[o[0]], x2 = vhist[o[1]], x3 = vhist[o[2]];
      double e1 = ehist[o[0]], e2 = ehist[o[1]], e3 = ehist[o[2]];
      BRACKETSTEP(x1, x2, x3, e1, e2, e3);
      dx = x2 - x;
      const double spacing = vhist[2] - vhist[1];
      if (FUZZYCMP(vhist[2], vhist[1]) != 0 && FUZZYCMP(dx / spacing, -0.5) < 0) dx *= 0.5;
    } else {
      // Not bracketed: extrapolate, on the points sorted by error, largest first.
      std::array<int, 3> o{0, 1, 2};
      std::sort(o.begin(), o.end(), [&](int a, int b) { return ehist[a] > ehist[b]; });
      const std::array<double, 3> es{ehist[o[0]], ehist[o[1]], ehist[o[2]]};
      const std::array<double, 3> vs{vhist[o[0]], vhist[o[1]], vhist[o[2]]};
      if (es[0] < 0.0 || es[2] > 0.0) {
        const double ef = es[static_cast<std::size_t>(flag - 1)], vf = vs[static_cast<std::size_t>(flag - 1)];
        const double tol = flashtol(22);
        if (FUZZYCMP(ef, es[1]) != 0) {
          dx = vs[1] + (vs[1] - vf) * es[1] / (ef - es[1]) - x;
        } else if (!(std::fabs(vs[0] - vs[1]) <= std::fabs(vs[1]) * tol &&
                     std::fabs(vs[1] - vs[2]) <= std::fabs(vs[2]) * tol)) {
          std::array<double, 3> c{};
          const double q = QUADSTEP(es, vs, 1, c);
          const std::size_t k = es[1] > 0.0 ? 1 : 0;
          const double xa = vs[k], xb = vs[k + 1];
          // Two coinciding points (the second trial repeats the first in the
          // history) leave no interval between them: the step goes to the
          // root of the fit, where staying at xa would not move at all.
          if (FUZZYCMP(xa, xb) == 0) {
            dx = q - x;
          } else {
            dx = xa - x + std::clamp((xa - q) / (xa - xb), 0.2, 0.8) * (xb - xa);
          }
        }
      }
    }
  }
  if (std::fabs(dx) > std::fabs(dxmax)) dx = std::fabs(dxmax) * sgn(dx);
}

}  // namespace numerics
