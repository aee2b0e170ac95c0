// BRACKETSTEP: the interior step of a bracketed scalar root search.
#include "numerics/bracketstep.h"

#include <cmath>

#include "numerics/flashtol.h"
#include "numerics/fuzzycmp.h"

namespace numerics {

namespace {

// Zero counts as positive, so a residual of exactly 0 forms a sign change only with a negative
// one.
double sgn(double v) { return v < 0.0 ? -1.0 : 1.0; }

}  // namespace

void BRACKETSTEP(double& x1, double& x2, double& x3, double& e1, double& e2, double& e3) {
  // True puts the root between x1 and x2; otherwise it is taken to lie between x2 and x3, without
  // a test of e2 against e3.
  const bool left = sgn(e1) != sgn(e2);
  const double m12 = 0.5 * (x1 + x2), m23 = 0.5 * (x2 + x3), mid = left ? m12 : m23;
  const double tol = flashtol(20);
  const double g1 = (x2 - x1) > std::fabs(m12) * tol ? (e2 - e1) / (x2 - x1) : 0.0;
  const double g2 = (x3 - x2) > std::fabs(m23) * tol ? (e3 - e2) / (x3 - x2) : 0.0;
  double est = mid;
  if (std::fabs(g1) > 1e-30 && std::fabs(g2) > 1e-30 && sgn(g1) == sgn(g2)) {
    double ratio = g1 / g2;
    // Folding the ratio to 1 or more lets one limit serve both orders: slopes 2 and 30 give 15,
    // above 10, so the midpoint stays.
    if (ratio < 1.0) ratio = 1.0 / ratio;
    if (ratio <= 10.0) {
      const double xl = x1 - e1 / g1, xr = x3 - e3 / g2;
      const double n = left ? e1 : e3, f = left ? e3 : e1;
      if (std::fabs(n) < 10.0 * std::fabs(f)) {
        // With e1 and e3 of opposite sign the weights add to 1, and the secant from the end with
        // the smaller residual counts more.
        est = (std::fabs(e1) * xr + std::fabs(e3) * xl) / std::fabs(e3 - e1);
      } else {
        est = sgn(g1 - g2) * sgn(g1) >= 0.0 ? xr : xl;
      }
      if (left ? est > x2 : est < x2) est = mid;
    }
  } else if (left && std::fabs(g1) >= 1e-30) {
    est = x1 - e1 / g1;
    if (FUZZYCMP(x2, x3) != 0) est = 0.5 * (est + m12);
  } else if (!left && std::fabs(g2) >= 1e-30) {
    est = x3 - e3 / g2;
    if (FUZZYCMP(x1, x2) != 0) est = 0.5 * (est + m23);
  }
  // An estimate on or past an end is pulled inside: x1 = 0 and x2 = 2 give m12 = 1 and a step to
  // 0.5.
  if (est <= x1) {
    est = 0.5 * (m12 + x1);
  } else if (est >= x3) {
    est = 0.5 * (m23 + x3);
  } else if (FUZZYCMP(est, x2) == 0) {
    est = mid;
  }
  if (left) {
    x3 = x2;
    e3 = e2;
  } else {
    x1 = x2;
    e1 = e2;
  }
  // e2 still belongs to the old x2; the caller must evaluate the residual at the new x2 before the
  // next step.
  x2 = est;
}

}  // namespace numerics
