// The phase of a single-phase mixture by corresponding states: the reduced
// vapour pressure of the pseudo-critical mixture (FLREDPVAP) and the check
// FLMIXPRS that compares it with the reduced pressure.
#pragma once

#include <cstdint>
#include <span>

namespace isoflash {

// The reduced vapour pressure at the reduced temperature tr of a fluid of
// acentric factor omega: for tr <= 1 the Lee-Kesler correlation
// ln Pvr = f0 + omega f1 (0 when ln Pvr is -50 or below); above 1 its
// extrapolation ln Pvr = (1 - 1/tr)(8.16249 + 31.6945 omega), at most 50.
double FLREDPVAP(double tr, double omega);

// FLMIXPRS: Tpc, Ppc and omega as mole averages of components 1..n of x
// without the free-water component (MIXGRAVITY), pr = P/Ppc and
// pvr = FLREDPVAP(T/Tpc, omega); T in K, P in kPa. With option 2 result
// becomes liquid when pr > pvr, else vapour; other options leave it. count
// is not read. Above print level 0 the pseudo-critical values and the
// reduced ones are written to unit.
void FLMIXPRS(int32_t option, int32_t print, int32_t unit, int32_t count, int32_t n, std::span<const double> x,
              double t, double p, double liquid, double vapour, double& result, double& pr, double& pvr);

}  // namespace isoflash
