// What the closing steps of the T-P flash and the exit of the general flash
// share: the iterated value and the pressure step for the calling flash,
// the save area of CFLASHCTL, and the timing of one flash.
#pragma once

#include <cstdint>

#include "isoflash/tpflash.h"

namespace isoflash {

// The relative pressure step at P (kPa): 0.05 above 2000 psia, falling
// linearly from 0.1 at 1000 psia, 0.2 at 500 psia and 0.5 at 0.
double flpresfactor(double p);

// With ITPFIX 1 or 2: argument 38 the iterated value (T or P), the pressure
// step (element 2 of argument 40) f P, argument 39 the step of the iterated
// variable. Nothing for ITPFIX 0.
void FLPRESSTEP(TpFlashArgs& a);

// With the save switch (CFLASHCTL word 13) at 1 or more: the switch
// becomes 1 and, when the save area (word 14) exists, it receives T, P, the
// four fractions and the ncomp K-values.
void FLSAVESTATE(const TpFlashArgs& a);

// The timing marks of one flash, taken at its entry: the K-value seconds
// and calls, and the clock stamp when the flash timing level (RUNSWITCHES
// word 28) is above 0.
struct FlTiming {
  double stamp = 0.0;
  float kcsec = 0.0f;
  int32_t kccalls = 0;
};
FlTiming fltimingenter();
// K-value calls made since the marks.
int32_t flkcalls(const FlTiming& m);
// The seconds since the marks to the T-P flash slot (word 28 above 0); the
// K-value seconds and calls of this flash to the totals and the largest
// seen (word 27 above 0).
void fltimingleave(const FlTiming& m);

}  // namespace isoflash
