// TABINT2D: bilinear interpolation in a table over a descending Tr grid and
// an ascending second grid, with linear extrapolation from the edge cells.
#include "propmethods/csdep.h"

#include <cstddef>

namespace propmethods {

void TABINT2D(double& dx2, double& dtr, double& value, int32_t& status, int32_t n1, int32_t n2, Vec values,
              double x2, Vec g2, double tr, Vec g1) {
  if (n1 < 2 || n2 < 2) {
    dx2 = dtr = value = 0.0;
    status = 1;
    return;
  }
  status = 0;
  // 1-based j in 2..n2: the first grid value not below x2; i likewise on the
  // descending grid: the first value not above tr.
  int32_t j = 2;
  while (j < n2 && g2[static_cast<std::size_t>(j - 1)] < x2) ++j;
  int32_t i = 2;
  while (i < n1 && g1[static_cast<std::size_t>(i - 1)] > tr) ++i;
  const auto v = [&](int32_t a, int32_t b) { return values[static_cast<std::size_t>((b - 1) * n1 + a - 1)]; };
  const double t0 = g1[static_cast<std::size_t>(i - 2)], t1 = g1[static_cast<std::size_t>(i - 1)];
  const double x0 = g2[static_cast<std::size_t>(j - 2)], x1 = g2[static_cast<std::size_t>(j - 1)];
  const double ft = (tr - t0) / (t1 - t0), fx = (x2 - x0) / (x1 - x0);
  const double c = v(i, j) + v(i - 1, j - 1) - v(i - 1, j) - v(i, j - 1);
  dtr = (v(i, j - 1) - v(i - 1, j - 1) + c * fx) / (t1 - t0);
  dx2 = (v(i - 1, j) - v(i - 1, j - 1) + c * ft) / (x1 - x0);
  value = v(i - 1, j - 1) + (tr - t0) * dtr + (v(i - 1, j) - v(i - 1, j - 1)) * fx;
}

}  // namespace propmethods
