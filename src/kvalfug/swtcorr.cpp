// Sour-water solvent deviations (SWTCORR): the water and the water-ammonia
// per-volume values against the volume average of the whole liquid.
#include <cmath>

#include "kvalfug/sourwater.h"

namespace kvalfug {

void SWTCORR(const SwData& d, const SwProps& pr, double T, std::span<const double> xm,
             std::span<const double> xi, std::span<const double> xo, double& s1, double& s2) {
  double num = 0.0, den = 0.0, ionw = 0.0;
  for (int i = 0; i < d.n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    num += xm[k] * pr.V[k] * pr.p[k];
    den += xm[k] * pr.V[k];
  }
  for (std::size_t j = 0; j < kSwOthers; ++j) {
    num += xo[j] * pr.Vo[j] * pr.po[j];
    den += xo[j] * pr.Vo[j];
  }
  for (std::size_t j = 0; j < kSwIons; ++j) {
    num += xi[j] * d.u[j] * std::abs(d.z[j]);
    ionw += xi[j] * d.w[j] * std::abs(d.z[j]);
  }
  den += (1.0 - (298.15 - T) * 0.0002) * ionw;
  const double pm = num / den;
  s1 = pr.p[0] - pm;
  const double v1 = xm[0] * pr.V[0], v2 = xm[1] * pr.V[1];
  s2 = (v1 * pr.p[0] + v2 * pr.p[1]) / (v1 + v2) - pm;
}

}  // namespace kvalfug
