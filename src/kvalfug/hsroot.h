// Packing-fraction root search of the hard-sphere-chain equations of state:
// Muller's method with deflation (TMMULLER), and the phase-aware search
// (TMHSROOT).
#pragma once

#include <cstdint>
#include <span>

namespace kvalfug {

// A pressure residual f(eta, record); the record's second value is the
// (reduced) pressure.
using HsResidual = double (*)(double eta, std::span<const double> rec);

// MULLERERR: 0 after a clean search, 110 iteration limit, 120 divergence.
inline int32_t MULLERERR = 0;

// Muller's method for start.size() roots of f: start[k] is the start value of
// root k (0 = none) and on return the accepted root, 111111 (no root within
// 100 iterations, MULLERERR 110) or 222222 (divergence while looking for a
// further root, MULLERERR 120). Accepted roots are appended to roots in the
// order found; returns their number. Tolerance 1e-5 on |f| and on the
// relative step.
int32_t TMMULLER(HsResidual f, std::span<double> start, std::span<double> roots, std::span<const double> rec);

// Packing fraction of the phase (1 vapour-like, 2 liquid-like) at which f
// vanishes: Muller from 1e-6 (vapour) or 0.45 (liquid); the accepted root is
// polished by Newton steps on f so that it is a root to rounding, not only to
// the search's absolute tolerance (at low pressure that tolerance exceeds the
// reduced pressure itself); one that then leaves |f| above 1e-6 of the
// reduced pressure (and 1e-10) is no root (a shallow minimum of f above 0).
// Below the reduced pressure 0.5 the vapour keeps
// its root, and the liquid's root is checked: one past the loop that ends
// the vapour branch (f falls there and rises somewhere below it) is the
// liquid's; any other that lies within 1e-4 of the vapour search's root at
// this state gives way to the liquid's own root (a stable root above it
// found by deflation). At or above 0.5 the liquid keeps its root and a vapour
// root within 1e-4 of the liquid search's root gives way to a stable root
// below it. A phase whose search finds no root, or only one beyond close
// packing (0.7405), looks for its own beside the root the other phase's
// search finds. Without a root of its own the phase takes the other phase's
// root (one root at this state: one fluid). Where neither search finds a
// root in 0..0.7405, or the one found is negative, a scan of f over 0..0.7405
// in 400 steps takes the first (vapour) or last (liquid) place where f falls
// through 0; only where f does not, 1e-4 (vapour) or 0.45 (liquid), and a
// negative vapour root gives 1e-6. The answer depends on the state alone:
// no root of an earlier call is kept to start from or to prefer, for with
// such a cache the same state could get another root after another
// evaluation (a client's earlier request, the order of a flash's passes).
double TMHSROOT(HsResidual f, std::span<const double> rec, int32_t phase);

}  // namespace kvalfug
