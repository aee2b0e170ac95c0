// NLLSQ: linear least squares by modified Gram-Schmidt orthogonalisation.
#include "numerics/nonln.h"

#include <cstddef>

namespace numerics {

// Solves the problem in one forward pass and one back substitution. The pass projects each column
// out of the later ones and leaves its products with them in r and with b in xs. The substitution
// then replaces those products by the solution, last unknown first.
void NLLSQ(std::span<double> a, std::span<double> r, std::span<double> xs, std::span<const double> b, int32_t mr,
           int32_t nc, double tol, int32_t& info) {
  const auto rows = static_cast<std::size_t>(mr);
  const auto cols = static_cast<std::size_t>(nc);
  auto col = [&](std::size_t c) { return a.subspan(c * rows, rows); };
  // Row c of the packed triangle starts after the c longer rows above it.
  auto at = [&](std::size_t c, std::size_t c2) -> double& { return r[c * (2 * cols - c + 1) / 2 + (c2 - c)]; };
  for (std::size_t c = 0; c < cols; ++c) {
    const std::span<double> q = col(c);
    double t = 0.0, qb = 0.0;
    for (std::size_t k = 0; k < rows; ++k) {
      t += q[k] * q[k];
      qb += q[k] * b[k];
    }
    if (t <= tol) {
      info = static_cast<int32_t>(c) + 1;
      return;
    }
    at(c, c) = t;
    // b itself needs no reduction, because q is already orthogonal to the earlier columns.
    xs[c] = qb;
    for (std::size_t c2 = c + 1; c2 < cols; ++c2) {
      const std::span<double> v = col(c2);
      double s = 0.0;
      for (std::size_t k = 0; k < rows; ++k) s += q[k] * v[k];
      at(c, c2) = s;
      const double f = s / t;
      for (std::size_t k = 0; k < rows; ++k) v[k] -= f * q[k];
    }
  }
  for (std::size_t c = cols; c-- > 0;) {
    double s = xs[c];
    for (std::size_t c2 = c + 1; c2 < cols; ++c2) s -= at(c, c2) * xs[c2];
    // Columns (1,1) and (0,1) with b = (1,3) give xs[1] = 1 / 0.5 = 2, then xs[0] = (4 - 1 * 2) /
    // 2 = 1.
    xs[c] = s / at(c, c);
  }
  info = 0;
}

}  // namespace numerics
