// The trace lines of the specified-variable flash FLASHG, written to its
// trace unit when its print level is above 0.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "flashdrv/flashg.h"

namespace flashdrv {

// The print level of a call: its own, raised to 1 by a flash trace level
// (RUNSWITCHES word 28) of 2 or more.
int32_t fgprint(const FlashGArgs& a);

// The entry dump and the set-up lines.
void FGTRACEENTRY(const FlashGArgs& a, int32_t iopt);
// An inner flash (label "1ST FLASTP", "2ND FLASTP", ...) that failed.
void FGTRACEINNER(const FlashGArgs& a, std::string_view label);
// One evaluation of the specification.
void FGTRACETRIAL(const FlashGArgs& a, int32_t itrial, int32_t iftril, double spcalc, double sperr);
// A mode message: 502 (single phase expected), 517 (the switch to L/F
// iterations) or 551 (check of the solution).
void FGTRACEMODE(const FlashGArgs& a, int32_t code, int32_t nxpass);
// The lines of the switch from L/F iterations back to iterations on T or
// P for a general specification whose term has the type code; possible
// false: the term depends on composition alone and cannot switch.
void FGTRACESWITCH(const FlashGArgs& a, int32_t code, bool possible);
// The failure lines, and the history dump of the feed (FLHIST) at print
// levels 1 and 2.
void FGTRACEFAIL(const FlashGArgs& a, int32_t iopt, int32_t trials, double spcalc);

// A fixed line (" FLASHG FALL THRU TO 517", ...).
void FGTRACETEXT(const FlashGArgs& a, std::string_view text);
// The step-size test's set-up: KVAR and its three thresholds.
void FGTRACESTEPSETUP(const FlashGArgs& a, int32_t kvar, double dvart1, double dvarp1, double dvarlf);
// One convergence test (what: 1 T, 2 P, 3 a fraction) with the verdict
// before the step-size test (jerrsv) and after it; under the cross-trace
// switch (kCrossTraceWord) also the error bound and the error.
void FGTRACETEST(const FlashGArgs& a, int32_t what, double dvar, double var, int32_t jerrsv, int32_t jerr,
                 double aerrok, double error);
// A step of the iterated variable, and the kept values and errors after an
// extrapolation.
void FGTRACESTEP(const FlashGArgs& a, int32_t what, double dvar);
void FGTRACEXEXTRP(const FlashGArgs& a, const std::array<double, 3>& vh, double dvar, const std::array<double, 3>& eh);
// NXPASS under the cross-trace switch.
void FGTRACECROSSPASS(const FlashGArgs& a, int32_t nxpass);

struct FlgPhaseFlags;
// The second-liquid phase flags (IMBRAK, VARKV1 and IFTRIL at print level 2).
void FGTRACEPHASES(const FlashGArgs& a, const FlgPhaseFlags& f, int32_t iftril);

// The timing of a call (timing level of RUNSWITCHES above 0): the clock and
// the counts of fixed-fraction flashes, isothermal flashes and K-value
// calls at its entry.
struct FlgTiming {
  bool on = false;
  double stamp = 0.0;
  int32_t flashr = 0, flastp = 0, kcalc = 0;
};
// Starts the timing and writes the entry line (trace level 2 or more).
FlgTiming FGTIMEENTER(const FlashGArgs& a);
// Adds the call's seconds to FLASHG's timer and writes the leave lines.
void FGTIMELEAVE(const FlashGArgs& a, const FlgTiming& t);
// The leave lines: the molar enthalpy, and the specification's error.
void FGTRACELEAVE(const FlashGArgs& a, double enthalpy, double sperr);

}  // namespace flashdrv
