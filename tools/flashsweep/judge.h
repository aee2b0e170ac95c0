// The judge of a flash answer: right when every equilibrium identity holds
// on the independent model (equal fugacity, component balance, the held
// quantity, no trial phase below a phase's tangent plane), wrong when one
// fails with status 0, failed for any other status (but VFLASH's answer
// under a set without entropy data, status -203, is judged as answered).
#pragma once

#include "flashsweep/model.h"
#include "flashsweep/request.h"

namespace flashsweep {

// The verdict on an answer of request q with model m.
Judged judge(const Model& m, const Request& q, const Answer& a);

// Whether two right answers of the same request agree within what the
// flash's tolerances allow.
bool samewithin(const Answer& a, const Answer& b, const Request& q);

// Whether a heat capacity cp (J/(kmol K)) matches the central difference
// of the enthalpies hminus, hplus (J/kmol) taken at T -/+ dt.
bool cpmatches(double cp, double hminus, double hplus, double dt);

// The least modified tangent-plane distance of trial phases against the
// plane of phase c of kind (0 vapour, 1 liquid) at t, p: trials of kind
// trialkind (0 vapour, 1 liquid) by successive substitution from Wilson's
// K-values and from each component nearly pure; 0 where none lies below.
double leastdistance(const Model& m, const Vec& c, int kind, double t, double p, int trialkind);

// The tm of the non-trivial converged trial of kind trialkind, from the
// same starts, that ends nearest the plane of phase c (at a saturation point of the
// feed c, its incipient phase: tm 0 on the boundary); a cubic's trial on
// the root of its kind. NAN where every trial reaches c itself.
double incipientdistance(const Model& m, const Vec& c, int kind, double t, double p, int trialkind);

}  // namespace flashsweep
