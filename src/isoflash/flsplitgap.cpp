// FLSPLITGAP: how far a vapour-liquid split is from equal fugacities, the
// free water left out.
#include "isoflash/flsplitgap.h"

#include <cmath>

namespace isoflash {

double FLSPLITGAP(std::size_t n, const double* k, const double* x, const double* y, double sx, double sy,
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
