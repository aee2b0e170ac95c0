// The general specification of the specified-variable flash at its
// current state: the registered evaluator on the stream being flashed.
#pragma once

#include <cstdint>

#include "flashdrv/flashg.h"

namespace flashdrv {

// Evaluates specification a.spec (option word 0) into a.spvalu, spcalc,
// sperr and a.sptol, and makes the stream being flashed current again. The
// vapour-pressure cache is cleared first, and when a term reads the
// stream's enthalpies (SPECREADSENTHALPY) or entropies (SPECREADSENTROPY)
// they are evaluated at the current state (FLENTHALPY, FLENTROPY) before
// it; a stream with solids (copies a.solidsa and a.solidsb) holds its whole
// self during the evaluation, its fluid part again after it.
// jerr: 0 met, 1 not met, -1 the evaluation failed (also when no evaluator
// is registered).
void FLGSPECEVAL(FlashGArgs& a, int32_t& jerr, double& spcalc, double& sperr);

}  // namespace flashdrv
