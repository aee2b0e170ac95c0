// The trace lines of the specified-variable flash FLASHG, written to its
// trace unit when its print level is above 0.
#pragma once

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
// The failure lines.
void FGTRACEFAIL(const FlashGArgs& a, int32_t iopt, int32_t trials, double spcalc);
// The leave lines: the molar enthalpy, and the specification's error.
void FGTRACELEAVE(const FlashGArgs& a, double enthalpy, double sperr);

}  // namespace flashdrv
