// The vapour pressures of the current stream for the keyword services.
#pragma once

#include <cstdint>

namespace streamprops {

// The true vapour pressure (kPa) and, with mode 1, the Reid vapour
// pressure (psi; else -1.5e35) of the primary current stream. status 0
// when computed, 1 when the service is not available.
void KWVAPPRES(double& rvp, double& tvp, int32_t mode, int32_t& status);

}  // namespace streamprops
