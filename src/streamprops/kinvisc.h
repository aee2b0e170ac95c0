// SPKINVISC: the kinematic viscosity of a mixture by generic special
// property 1 of the loaded method set.
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// nu (mm2/s) of composition x (nc values) at t (K): method 390 from the
// add-on package (SPROPBLEND), any other by its correlation (SPROPCORR).
// Returns 1 (nu 0) when the set does not define property 1, else 0.
int32_t SPKINVISC(double t, std::span<const double> x, int32_t nc, double& nu);

}  // namespace streamprops
