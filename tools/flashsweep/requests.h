// The sweep's fixed request set: from each state of a system's stream, the
// requests of every kind of both exports (UFLSH types 1 to 7, 10, 11 where
// free water forms, a few of 8 and 9; VFLASH types 1 to 12; VPROPS phases 1
// and 2), the variable a type solves started missing, near the answer and
// far from it. The held enthalpies, entropies and vapour fractions, and the
// near starts of the saturation types, come from flashes of the state on
// the library that makes the plan.
#pragma once

#include <vector>

#include "flashsweep/request.h"
#include "flashsweep/runner.h"
#include "flashsweep/systems.h"

namespace flashsweep {

// The requests of system s on its open database (ids from 0; the caller
// numbers them). every: take every every-th state only (1 all; a smaller
// plan).
std::vector<Request> plan(const Exports& x, const System& s, int every = 1);

}  // namespace flashsweep
