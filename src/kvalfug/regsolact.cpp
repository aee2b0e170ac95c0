// The regular-solution activity coefficients from solubility parameters.
#include <cmath>
#include <cstddef>

#include "kvalfug/actfurther.h"

namespace kvalfug {

// Computes ln gamma from the distance of each solubility parameter to the volume-weighted mean dm;
// variant 10 adds a size term in the volume ratio r.
void REGSOLACT(int32_t& status, int32_t ld, int32_t nc, double t, std::span<const double> x, std::span<double> lng,
               std::span<double> dlngt, std::span<double> dlngx, std::span<const double> delta, int32_t variant,
               std::span<const double> v) {
  status = 0;
  const std::size_t n = static_cast<std::size_t>(nc);
  double s = 0.0, sd = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    s += 1000.0 * x[i] * v[i];
    sd += 1000.0 * x[i] * v[i] * delta[i];
  }
  const double dm = sd / s, rt = 1.98721 * t;
  for (std::size_t i = 0; i < n; ++i) {
    const double e = delta[i] - dm;
    lng[i] = 1000.0 * v[i] * e * e / rt;
    // Holds because lng is still proportional to 1/t here; the variant 10 term, added afterwards,
    // does not depend on temperature.
    dlngt[i] = -lng[i] / t;
    if (variant == 10) {
      const double r = 1000.0 * v[i] / s;
      lng[i] += std::log(r) + 1.0 - r;
    }
  }
  // The full matrix is written only when ld equals nc; otherwise just its first element is set.
  if (ld != nc) {
    dlngx[0] = 0.0;
    return;
  }
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t i = 0; i < n; ++i)
      dlngx[j * n + i] = -2.0 * (1000.0 * v[i]) * (1000.0 * v[j]) * (delta[i] - dm) * (delta[j] - dm) / (rt * s);
}

}  // namespace kvalfug
