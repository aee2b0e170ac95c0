// The add-on package's water calls of the water-property routine, and the
// package-mode word that chooses between them. Pressures go to the package
// in MPa; without the package (status 11) the value and derivative stay as
// the caller set them.
#pragma once

#include <cstdint>

namespace addons {

// The package-mode (electrolyte) switch of the problem: 1 sends enthalpy and
// entropy requests for water to ALTHSCALL. It is set outside this library;
// nothing here sets it.
inline int32_t PKGWATERMODE = 0;

// Water enthalpy (iprop 2, keywords "COMP", "H", "DHDT") or entropy (3,
// "COMP", "S") at T (K) and P (kPa) for the given phase and method-set word
// from the package's component call, with the method of PKGMETHOD; other
// properties return at once.
void ALTHSCALL(int32_t iprop, double t, double p, double& value, double& derivative, int32_t phase,
               int32_t mdmark);
// Water property iprop from the package's phase call: 1 volume ("VOL",
// divided by 1000), 2 enthalpy ("H", "DHDT"), 3 entropy ("S"), 4 vapour
// pressure ("VP", "DVPDT", both times 1000), 5 the same without the
// derivative; other properties return at once. The method passed is the
// set's K method (or 752, PKGMETHOD) in the package's water mode, else 728
// when w4 is 3 and 0 otherwise.
void ALTVHCALL(int32_t iprop, double t, double p, double& value, double& derivative, int32_t phase,
               int32_t mdmark, int32_t w4);

}  // namespace addons
