// COMPNORM: the water-free normalisation of a composition.
#include "propmethods/compnorm.h"

#include <cstddef>

namespace propmethods {

void COMPNORM(int32_t nc, std::span<const double> x, std::span<double> xn, std::span<int32_t> flags, int32_t option,
              int32_t w, double eps, double& f, double& s) {
  const std::size_t n = nc > 0 ? static_cast<std::size_t>(nc) : 0;
  const bool water = w > 0 && w <= nc;
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i)
    if (!water || i != static_cast<std::size_t>(w - 1)) sum += x[i];
  if (water) {
    s = sum + x[static_cast<std::size_t>(w - 1)];
    f = s > 0.0 ? sum / s : 0.0;
  } else {
    s = sum;
    f = sum > 0.0 ? 1.0 : 0.0;
  }
  // Without a positive dry sum the amounts are copied undivided, so an input holding water alone
  // ends with f = 0 and, after the next step, xn all zero.
  for (std::size_t i = 0; i < n; ++i) xn[i] = sum > 0.0 ? x[i] / sum : x[i];
  // The loop above also wrote x_w / sum here; clearing it before the flag test keeps water from
  // being counted as long as eps is not negative.
  if (water) xn[static_cast<std::size_t>(w - 1)] = 0.0;
  if (option / 10 % 10 == 0)
    for (std::size_t i = 0; i < n; ++i) flags[i] = 0;
  if (option % 10 == 1)
    for (std::size_t i = 0; i < n; ++i)
      if (xn[i] > eps) flags[i] += 1;
}

}  // namespace propmethods
