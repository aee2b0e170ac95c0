// FLSPLITGAP: how far a vapour-liquid split is from equal fugacities, the
// free water left out.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace isoflash {

// The largest |ln(K_i x_i sy / (y_i sx))| over the n components present in
// both phases (x_i > 0 and y_i > 0) but the free water (0-based position
// water; negative for none): the split's ln f^L_i - ln f^V_i with K_i =
// phi_i^L / phi_i^V of the phases, x and y scaled to a sum of 1 by their
// sums sx and sy. The free water's share of each phase comes from the
// water's own data, not from the phases' equation, and is not measured. 0
// where no component is measured; not a number where a measured term is
// not a number. Inline: the split check measures every split it tests.
inline double FLSPLITGAP(std::size_t n, const double* k, const double* x, const double* y, double sx, double sy,
                         int32_t water) {
  double d = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (static_cast<int32_t>(i) == water || !(x[i] > 0.0) || !(y[i] > 0.0)) continue;
    const double gap = std::fabs(std::log(k[i] * x[i] * sy / (y[i] * sx)));
    if (std::isnan(gap)) return gap;
    d = std::fmax(d, gap);
  }
  return d;
}

}  // namespace isoflash
