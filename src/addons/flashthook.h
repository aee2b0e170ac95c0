// FLASHTHOOK: the phase-split hook of polymer systems inside the general
// isothermal flash. No add-on package is present: the hook is empty, keeps
// no phase and leaves every argument as it was, so the general flash goes
// on with its own scheme.
#pragma once

#include <cstdint>
#include <span>

namespace addons {

// The hook's arguments. A hook that splits the feed writes the fractions,
// compositions and K-values, the number of liquid phases it kept (1 or 2;
// 0 on entry) with their amounts, and IFFAIL (above 0: failed). Flags: 0
// an ordinary component, 1 a polymer. The constants are copies in which a
// missing critical temperature, pressure or acentric factor of an ordinary
// component reads 1000 K, 500 kPa and 0.
struct FlashtHookCall {
  int32_t print, unit, ncomp, nflash;
  int32_t& nliqreq;  // liquid phases to look for, 1 or 2 (in/out)
  std::span<int32_t> flags;
  int32_t ieos;
  int32_t& iffail;
  int32_t& nliqkept;  // liquid phases kept (in/out)
  int32_t kvopt;
  int32_t& kxopt;
  std::span<const double> z;
  std::span<double> x, y, k;
  double t, p;
  std::span<const double> molweight, tc, pc, omega;
  double& ftotlq;
  double& fvapor;
  std::span<double> vaprec, liqrec;
  double& liquid1;  // amounts of the two liquids (out)
  double& liquid2;
  std::span<double> work;  // the hook's work storage
};

void FLASHTHOOK(FlashtHookCall& c);

// Puts a routine behind the hook (nullptr restores the empty hook) and
// returns the one that stood there before.
using FlashtHookRoutine = void (*)(FlashtHookCall& c);
FlashtHookRoutine FLASHTHOOKREPLACE(FlashtHookRoutine routine);

}  // namespace addons
