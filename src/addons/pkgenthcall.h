// PKGENTHCALL: the add-on package's enthalpy term of a range of components.
#pragma once

#include <cstdint>
#include <span>

namespace addons {

// The package's term for components first to last of composition x; the
// package supplies none here, so term is 0 and status is not set.
void PKGENTHCALL(int32_t first, int32_t last, std::span<const double> x, double& term, int32_t& status);

}  // namespace addons
