// EXITMIXEDSTART: the exit test's trial of a liquid's other components
// together, formed from their pure liquids' distances from the plane.
#include <cmath>

#include "isoflash/flexitstable.h"

namespace isoflash {

bool EXITMIXEDSTART(std::span<const double> liquid, std::span<const double> distance, std::vector<double>& start) {
  const std::size_t n = liquid.size();
  // Only a liquid of one tried main component has such a trial: the
  // weights are not formed otherwise.
  std::size_t major = 0;
  while (major < n && !(liquid[major] >= kExitMajor && !std::isnan(distance[major]))) ++major;
  if (major == n) return false;
  double mixsum = 0.0, mixshare = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (liquid[i] < kExitMajor && std::isfinite(distance[i])) {
      mixsum += std::exp(-distance[i]);
      mixshare += liquid[i];
    }
  }
  if (!(mixsum > std::exp(-kExitScreen) && mixsum > kExitMixedGamma * mixshare)) return false;
  start.assign(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    if (liquid[i] < kExitMajor && std::isfinite(distance[i])) start[i] = std::exp(-distance[i]);
    start[i] += kExitMixedShare * mixsum * liquid[i];
  }
  return true;
}

}  // namespace isoflash
