// VLLEDUMP: the two-liquid dump that the flash driver writes after a flash
// under a set with a liquid-liquid method when the run asks for it.
#pragma once

#include <cstdint>

namespace flashdrv {

// The VLLE print level, a word of RUNSWITCHES (0 by default; no stored
// layout fixes it): above 0 every flash of the driver under a set with a
// liquid-liquid method writes the two-liquid dump to the output unit.
inline constexpr int kVlleDumpWord = 78;

// The ratio a dump line shows where the divisor is not positive.
inline constexpr double kVlleNoRatio = 1e-30;

// Writes the dump of the current stream's flash to unit, over the ncf
// components of the flash. With liquid 1's fraction of the two-liquid
// record not negative: both fractions, the temperature (K and degrees C),
// each liquid's mole fractions and activity coefficients (the fugacity
// coefficients for a liquid-liquid method of an equation of state) at the
// stream's temperature and pressure, the K-values of the vapour against
// each liquid with the ratios gamma1/gamma2 and x2/x1, the ratios K2/K1
// and x1/x2, and the feed, vapour and liquid mole fractions. Otherwise the
// note that the liquid did not split, the temperature and the feed, vapour
// and liquid mole fractions. The two-liquid record is left as it was.
void VLLEDUMP(int32_t unit, int32_t ncf);

}  // namespace flashdrv
