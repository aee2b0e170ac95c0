// The add-on package's water calls of the water-property routine, and the
// package-mode word that chooses between them. No add-on package is
// present: both calls leave the values as the caller set them.
#pragma once

#include <cstdint>

namespace addons {

// The package-mode (electrolyte) switch of the problem: 1 sends enthalpy and
// entropy requests for water to ALTHSCALL. It is set outside this library;
// nothing here sets it.
inline int32_t PKGWATERMODE = 0;

// Water enthalpy (iprop 2) or entropy (3) at T (K) and P (kPa) for the given
// phase and marked-component word: the package would fill value and
// derivative; here both stay unchanged.
void ALTHSCALL(int32_t iprop, double t, double p, double& value, double& derivative, int32_t phase,
               int32_t mdmark);
// Any water property (iprop 1 to 5) under the water-property method word w4:
// the package would fill value and derivative; here both stay unchanged.
void ALTVHCALL(int32_t iprop, double t, double p, double& value, double& derivative, int32_t phase,
               int32_t mdmark, int32_t w4);

}  // namespace addons
