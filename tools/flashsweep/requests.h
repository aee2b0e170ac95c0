// The sweep's fixed request set: from each state of a system's stream, the
// requests of every kind of both exports (UFLSH types 1 to 7, 10, 11 where
// free water forms, a few of 8 and 9; VFLASH types 1 to 12; VPROPS phases 1
// and 2), the variable a type solves started missing, near the answer and
// far from it. The held enthalpies, entropies and vapour fractions, and the
// near starts of the saturation types, come from flashes of the state on
// the library that makes the plan.
#pragma once

#include <cmath>
#include <vector>

#include "flashsweep/request.h"
#include "flashsweep/runner.h"
#include "flashsweep/systems.h"

namespace flashsweep {

// Molar enthalpy and entropy of an answer (NAN where it has none) and its
// vapour fraction.
struct Molar {
  double h = NAN, s = NAN, vapour = 0.0;
};
Molar molar(const Answer& a);

// The start of a solved temperature (pressure true: pressure) near or far
// from answer: +1.5 K or x 1.02, +80 K or x 4 (/ 4 from 5,000 kPa); NAN
// for any other start.
double startvalue(Start start, bool pressure, double answer);

// The molar values of the T-P flash (VFLASH type 1) of q's feed at t and
// q.p on q's stream.
Molar tpmolar(const Exports& x, const System& s, const Request& q, double t);

// The point a saturation type q solves, from the flash's own estimate
// (VFLASH); otherwise where it gives none.
double saturationanswer(const Exports& x, const System& s, const Request& q, double otherwise);

// The requests of system s on its open database (ids from 0; the caller
// numbers them). every: take every every-th state only (1 all; a smaller
// plan).
std::vector<Request> plan(const Exports& x, const System& s, int every = 1);

}  // namespace flashsweep
