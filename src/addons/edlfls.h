// EDLFLS: the flash of a feed through the add-on package's electrolyte
// flash, with the results taken back into the caller's arrays, the failure
// messages and an optional dump on the report unit.
#pragma once

#include <cstdint>
#include <span>

namespace addons {

// The electrolyte-flash print level: above 0 the calls are counted and
// timed, 10 or more dumps every call. A run-control word; the library
// leaves it 0.
inline int32_t EDLPRINT = 0;
// Call count and seconds of the timed calls.
struct EdlTiming {
  int32_t calls = 0;
  double seconds = 0.0;
};
inline EdlTiming EDLTIMING{};

// spec: the flash specification code (1 isothermal, 2 adiabatic, 3
// isentropic, 7 vapour fraction, 8 to 11 dew and bubble points); target
// its value; T (K) and P (kPa), which the package may change; kmethod the
// set's vapour-liquid K method (the package gets 752 instead when the set's
// further method words name it, PKGMETHOD); nc components; z the feed; x, y, K out;
// the total-liquid, hydrocarbon-liquid, water and vapour fractions in and
// out; var 0 T and P fixed, 1 P fixed, 2 T fixed; fwpos the free-water
// position (0 none). status: 0 solved; 1 failed (package error -1, or no
// package: numbered message 1000001080); 10 use another method (error -2,
// message 1000001090); 20 not converged (a convergence flag other than 0
// and 2, message 1000001091). On success the water fraction is 1 - liquid
// - vapour (0 without free water in the feed), K = y / x (0 where x is 0),
// XWD and YWD of the flash take x and y of the free water, and P comes
// back from the package's MPa.
void EDLFLS(int32_t spec, double target, double& t, double& p, int32_t kmethod, int32_t nc,
            std::span<const double> z, std::span<double> x, std::span<double> y, std::span<double> k,
            double& ftotlq, double& fliqhc, double& fwater, double& fvapor, int32_t var, int32_t fwpos,
            int32_t& status);

}  // namespace addons
