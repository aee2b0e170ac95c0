// TMVAPPROOT: coefficients of the sixth-degree balance, the start by the
// size of X, and Newton's method by Horner's rule.
#include "kvalfug/tmvapproot.h"

#include <cmath>

namespace kvalfug {

void TMVAPPROOT(double x, double w, double tol, double& z, int32_t& iter) {
  const double l = std::log10(x);
  const double e = std::fmin(6.0 * std::log10(6.0 - 5.0 * w) + l, 37.0);
  // From z^6 down to the constant term.
  const double c[7] = {3125.0 - std::pow(10.0, e), -3125.0 * (w + 6.0), 18750.0 * w + 45000.0,
                       -9000.0 * (5.0 * w + 6.0), 54000.0 * w + 32400.0, -1296.0 * (25.0 * w + 6.0), 7776.0 * w};
  if (l <= 0.0)
    z = w;
  else if (l <= 10.0)
    z = w * std::pow(10.0, -0.0356306 - 0.0355264 * l - 0.00670518 * l * l);
  else
    z = std::pow(-c[6] / c[0], 1.0 / 6.0);
  iter = 0;
  for (;;) {
    ++iter;
    double p = c[0], dp = 0.0;
    for (int k = 1; k < 7; ++k) {
      dp = dp * z + p;
      p = p * z + c[k];
    }
    if (dp == 0.0) break;
    const double step = p / dp;
    z -= step;
    if (std::fabs(step) < tol * w || iter >= 100) break;
  }
}

}  // namespace kvalfug
