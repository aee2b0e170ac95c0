// EXITMIXEDSTART: the exit test's trial of a liquid's other components
// together, formed from their pure liquids' distances from the plane.
#include <cmath>

#include "isoflash/flexitstable.h"

namespace isoflash {

bool EXITMIXEDSTART(std::span<const double> liquid, std::span<const double> distance, std::vector<double>& start) {
  const std::size_t n = liquid.size();
  bool mixable = false;
  double mixsum = 0.0, mixshare = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isnan(distance[i])) continue;
    if (liquid[i] >= kExitMajor) {
      mixable = true;
    } else if (std::isfinite(distance[i])) {
      mixsum += std::exp(-distance[i]);
      mixshare += liquid[i];
    }
  }
  if (!mixable || !(mixsum > std::exp(-kExitScreen) && mixsum > kExitMixedGamma * mixshare)) return false;
  start.assign(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    if (liquid[i] < kExitMajor && std::isfinite(distance[i])) start[i] = std::exp(-distance[i]);
    start[i] += kExitMixedShare * mixsum * liquid[i];
  }
  return true;
}

}  // namespace isoflash
