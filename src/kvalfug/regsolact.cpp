// REGSOLACT: regular-solution activity coefficients from solubility
// parameters, with the optional Flory-Huggins combinatorial term.
#include <cmath>

#include "kvalfug/chaoseader.h"

namespace kvalfug {

void REGSOLACT(int32_t& status, int32_t ld, int32_t nc, double t, std::span<const double> x,
               std::span<double> lngam, std::span<double> dlngamt, std::span<double> dlngamx,
               std::span<const double> delta, int32_t variant, std::span<const double> v) {
  constexpr double kRcal = 1.98721;
  status = 0;
  double s = 0.0, dm = 0.0;
  for (int32_t i = 0; i < nc; ++i) {
    s += 1000.0 * x[i] * v[i];
    dm += 1000.0 * x[i] * v[i] * delta[i];
  }
  dm /= s;
  for (int32_t i = 0; i < nc; ++i) {
    const double d = delta[i] - dm;
    lngam[i] = 1000.0 * v[i] * d * d / (kRcal * t);
    dlngamt[i] = -lngam[i] / t;
    if (variant == 10) {
      const double r = 1000.0 * v[i] / s;
      lngam[i] += std::log(r) + 1.0 - r;
    }
  }
  if (ld != nc) {
    dlngamx[0] = 0.0;
    return;
  }
  for (int32_t j = 0; j < nc; ++j)
    for (int32_t i = 0; i < nc; ++i)
      dlngamx[static_cast<std::size_t>(j * ld + i)] =
          -2.0 * (1000.0 * v[i]) * (1000.0 * v[j]) * (delta[i] - dm) * (delta[j] - dm) / (kRcal * t * s);
}

}  // namespace kvalfug
