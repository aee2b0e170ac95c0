// The four-suffix Margules activity model (code 411).
#include <cstddef>

#include "kvalfug/actfurther.h"

namespace kvalfug {

// Evaluates the four-suffix Margules ln gamma component by component, each from three sums over
// the other components, and adds up G^E/RT on the way. The parameters do not depend on
// temperature, so the slope and H^E are 0. The composition derivatives reuse the same sums.
void ACMARG4(ActModel& m) {
  const std::size_t n = static_cast<std::size_t>(m.nc), n2 = n * n;
  const auto a = m.rdata.subspan(0, n2), dd = m.rdata.subspan(n2, n2);
  auto A = [&](std::size_t i, std::size_t j) { return a[j * n + i]; };
  auto D = [&](std::size_t i, std::size_t j) { return dd[j * n + i]; };
  const auto& x = m.x;
  m.gex = 0.0;
  m.hex = 0.0;
  const bool derivs = ktderv_x(m.ktderv) == 1;
  for (std::size_t i = 0; i < n; ++i) {
    double o = 0.0, l = 0.0, h = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      if (j == i) continue;
      o += x[j] * A(i, j);
      l += x[j] * A(j, i);
      h += x[j] * D(i, j);
    }
    const double xi = x[i];
    // With x = 0.5 each, A(1,2) = 1, A(2,1) = 2 and D = 0: o = 0.5, l = 1, f = 1, ln gamma_1 =
    // 0.5.
    const double f = o + 2.0 * xi * (l - o - h) + 3.0 * xi * xi * h;
    m.lng[i] = (1.0 - xi) * f;
    m.gex += xi * m.lng[i];
    if (ktderv_t(m.ktderv) == 1) m.dlngt[i] = 0.0;
    if (!derivs) continue;
    // d ln gamma_i/dx_k with every fraction independent; o, l, h do not hold x_i.
    for (std::size_t k = 0; k < n; ++k) {
      double v;
      if (k == i) {
        // -f is the slope of the factor 1 - x_i; the rest is df/dx_i.
        v = -f + (1.0 - xi) * (2.0 * (l - o - h) + 6.0 * xi * h);
      } else {
        v = (1.0 - xi) * (A(i, k) + 2.0 * xi * (A(k, i) - A(i, k) - D(i, k)) + 3.0 * xi * xi * D(i, k));
      }
      m.dlngx[k * n + i] = v;
    }
  }
}

}  // namespace kvalfug
