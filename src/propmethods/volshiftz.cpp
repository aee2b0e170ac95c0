// VOLSHIFTZ: the shifted compressibility factor.
#include "propmethods/volshiftz.h"

namespace propmethods {

// Shifts z by the composition-weighted sum of c times P/(8.314 T), using y as given, without
// normalising it.
void VOLSHIFTZ(double z, double t, double p, int32_t nc, std::span<const double> c, std::span<const double> y,
               double& zout, int32_t& /*status*/) {
  // Written as a negation so that a NaN temperature also returns z unshifted.
  if (!(t > 0.0)) {
    zout = z;
    return;
  }
  double shift = 0.0;
  for (int32_t i = 0; i < nc; ++i) shift += y[i] * c[i];
  zout = z - shift * p / (8.314 * t);
}

}  // namespace propmethods
