// Sour-water reaction equilibrium constants (SWEQK): integrated van 't Hoff
// forms of the nine reactions from their heats and heat-capacity terms.
#include <algorithm>
#include <cmath>

#include "kvalfug/sourwater.h"

namespace kvalfug {

void SWEQK(const SwData& d, double T, std::array<double, kSwReactions>& lnk) {
  constexpr double t0 = 298.15;
  const double dt = T - t0;
  const double cd = t0 + T * std::log(T / t0) - T;
  const double ce = 0.5 * dt * dt;
  const double cc = (t0 - T) - 218.29708339147945 * (1.0 - std::exp(dt / 219.0 + std::exp(0.01875 * T - 12.741) - 0.000784));
  for (std::size_t j = 0; j < kSwReactions; ++j) {
    lnk[j] = (-d.rA[j] + d.rB[j] * T + d.rC[j] * cd + d.rD[j] * ce + d.rE[j] * cc) / (1.987 * T);
  }
}

}  // namespace kvalfug
