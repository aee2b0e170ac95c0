// PKGENTHCALL: the add-on package's enthalpy term of a range of components.
#pragma once

#include <cstdint>
#include <span>

namespace addons {

// The package's term for components first to last of composition x
// (replaceable, PkgEntry::PKGENTHCALL); the package supplies none here, so
// term and status stay as the caller set them.
void PKGENTHCALL(int32_t first, int32_t last, std::span<const double> x, double& term, int32_t& status);

}  // namespace addons
