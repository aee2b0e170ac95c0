// Flash tolerances: the phase-fraction limits, iteration tolerances and
// step limits that the flash algorithms compare with. They are not stored
// in the database: FLASHTOLINIT sets them at every open, before anything is
// read, and the flash algorithms only read them. The block itself lives
// with the iteration numerics, its lowest reader.
#pragma once

#include "numerics/flashtol.h"

namespace simdb {

using numerics::FLASHTOL;
using numerics::flashtol;
using numerics::FlashTol;
using numerics::kFlashTolCount;

// The small threshold of the two-phase and free-water flashes (1e-12).
inline double FLSMALL = 0.0;

// FLASLSTEP: the step limits of the fixed-vapour-fraction flashes and the
// copies taken after the adjustment hook.
struct FlasLStep {
  double first, firstcopy;
  double second, secondcopy;
};
inline FlasLStep FLASLSTEP{};

// Sets the small threshold, the thirty tolerances and the two step limits,
// calls FLASHTOLHOOK, then sets the step copies to 0.9 x the first and
// 0.2 x the second step limit as they then are.
void FLASHTOLINIT();
// Adjustment hook for the fifth tolerance and the two step limits; changes nothing.
void FLASHTOLHOOK(double& tol5, double& first, double& second);

}  // namespace simdb
