// VECSUM, VECSUMMISS and VECNORM.
#include "numerics/vecsum.h"

#include <cmath>
#include <cstddef>

namespace numerics {

// Sums vectors in index order and scales one by its sum; only VECSUMMISS treats very negative
// elements as missing.
double VECSUM(int32_t n, std::span<const double> v) {
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) s += v[static_cast<std::size_t>(i)];
  return s;
}

double VECSUMMISS(int32_t n, std::span<const double> v) {
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const double e = v[static_cast<std::size_t>(i)];
    // The returned marker lies below this limit itself, so it is recognised again in a later sum.
    if (e < -1e35) return -1.5e35;
    s += e;
  }
  return s;
}

void VECNORM(int32_t n, std::span<double> v) {
  const double s = VECSUM(n, v);
  // Also leaves v unchanged when the sum is not a number.
  if (!(std::fabs(s) > 0.0)) return;
  for (int32_t i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] /= s;
}

}  // namespace numerics
