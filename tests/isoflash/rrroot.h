// Test support: the vapour fraction of a feed z for K-values k, the root of
// the written-out Rachford-Rice function on 0..1 by bisection.
#pragma once

#include <cstddef>
#include <vector>

namespace rrtest {

inline double vapour(const std::vector<double>& z, const std::vector<double>& k) {
  double lo = 0.0, hi = 1.0;
  for (int it = 0; it < 100; ++it) {
    const double v = 0.5 * (lo + hi);
    double f = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) f += z[i] * (k[i] - 1.0) / (1.0 + v * (k[i] - 1.0));
    (f > 0.0 ? lo : hi) = v;
  }
  return 0.5 * (lo + hi);
}

}  // namespace rrtest
