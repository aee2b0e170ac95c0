// STRMVAPPRES: the true and Reid vapour pressures of the current stream
// for the stream attributes and the property keywords.
#pragma once

#include <cstdint>

namespace streamprops {

// The method sets of the problem settings for true and Reid vapour
// pressure (used when positive, else the stream's own set). No stored word
// of the settings is known to carry them, so they stay 0.
struct VapPresSets {
  int32_t tvpset = 0;
  int32_t rvpset = 0;
};
inline VapPresSets VAPPRESSETS{};

// tvp (kPa): the true vapour pressure at the problem's temperature (GCL
// real 2), -1.5e35 when unavailable (the composition has no bubble point
// there, or the search found none). option 1 also gives rvp (psi) by the
// problem's Reid method (GCL integer 18): 1 and 2 the correlations with the
// true vapour pressure at 100 F (1 also with the slope of the D86 curve
// between 5 and 15 %), 3 to 6 the simulated tests, 7 the add-on package;
// -1.5e35 when it cannot be formed or the method lies outside 1 to 7.
// Another option sets rvp to -1.5e35.
void STRMVAPPRES(double& rvp, double& tvp, int32_t option);

}  // namespace streamprops
