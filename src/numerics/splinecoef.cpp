// SPLINECOEF: natural-spline second derivatives by tridiagonal elimination,
// then the piecewise cubic and its derivatives.
#include "numerics/splinecoef.h"

#include <cstddef>

namespace numerics {

void SPLINECOEF(std::span<const double> x, std::span<const double> y, std::span<double> m,
                std::span<const double> xe, std::span<double> ye, std::span<double> de,
                std::span<double> d2e, int32_t opt, int32_t nder) {
  const std::size_t n = x.size();
  if (n == 0) return;
  if (opt != 1) {
    m[0] = 0.0;
    m[n - 1] = 0.0;
    // Forward elimination of h(i-1) M(i-1) + 2 (h(i-1) + h(i)) M(i) + h(i) M(i+1) = r(i);
    // ye holds the eliminated super-diagonal factors, m the right-hand sides.
    for (std::size_t i = 1; i + 1 < n; ++i) {
      const double h0 = x[i] - x[i - 1];
      const double h1 = x[i + 1] - x[i];
      const double r = 6.0 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0);
      const double prevc = i > 1 ? ye[i - 1] : 0.0;
      const double prevr = i > 1 ? m[i - 1] : 0.0;
      const double piv = 2.0 * (h0 + h1) - h0 * prevc;
      ye[i] = h1 / piv;
      m[i] = (r - h0 * prevr) / piv;
    }
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(n) - 3; i >= 1; --i) m[i] -= ye[i] * m[i + 1];
  }
  std::size_t i = 1;
  for (std::size_t j = 0; j < xe.size(); ++j) {
    const double xv = xe[j];
    if (n == 1 || xv <= x[0] || xv > x[n - 1]) {
      ye[j] = xv <= x[0] ? y[0] : y[n - 1];
      if (nder >= 1) de[j] = 0.0;
      if (nder >= 2) d2e[j] = 0.0;
      continue;
    }
    while (xv > x[i]) ++i;  // the interval (x(i-1), x(i)] holding xv
    const double h = x[i] - x[i - 1];
    const double a = x[i] - xv;
    const double b = xv - x[i - 1];
    ye[j] = a / h * (y[i - 1] + m[i - 1] / 6.0 * (a * a - h * h)) +
            b / h * (y[i] + m[i] / 6.0 * (b * b - h * h));
    if (nder >= 1)
      de[j] = (y[i] - y[i - 1]) / h - a * a * m[i - 1] / (2.0 * h) + b * b * m[i] / (2.0 * h) -
              h * (m[i] - m[i - 1]) / 6.0;
    if (nder >= 2) d2e[j] = m[i - 1] * a / h + m[i] * b / h;
  }
}

}  // namespace numerics
