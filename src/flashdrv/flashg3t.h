// The three-phase state of a binary at its three-phase temperature (or
// pressure), where the held enthalpy or entropy of FLASHG jumps.
#pragma once

#include <cstdint>
#include <functional>

#include "flashdrv/flashg.h"
#include "flashdrv/flashgband.h"

namespace flashdrv {

// FLG3T: at the bracket (band) of FLASHG's iterations on T (or P) across
// which the error of the held enthalpy or entropy changes sign, for a feed
// of two components and a set with a liquid-liquid method: the vapour and
// two liquids that coexist at one T (P) inside it, with the amounts that
// meet the specification (which moves only with the amounts there,
// linearly). flash() is the isothermal flash with fresh K-values at a's T
// and P; error(jerr) the specification's error (value minus target) at a's
// state, stored in the stream first, jerr 0 when met.
// A point beyond each end (by the bracket's width, at least 2e-4 of the
// variable) is flashed, and the end of the lower error too (an end itself
// can lie within the flash's scatter of the three-phase point). The two
// flashes at the lower end each give two liquids: their own, or beside a
// vapour and one liquid (where the vapour lies beyond both liquids, the
// middle liquid shares the vapour below the point) that liquid and a
// second one settled from nearly free of the component the first holds
// less of than the vapour (where that second liquid merges with the first
// and the flash beyond the lower end holds two liquids, as for a target
// just above the jump with both ends beside the vapour, those two liquids
// settled at the lower end). They start the three-phase point: ln sum K1 x1
// of the liquids extrapolated to 0, linearly in 1/T (ln P); there the
// liquids are settled by successive substitution on their distribution
// ratios and the vapour on K1 x1 normalised (from the vapour of the flash
// beyond the other end; to 1e-9 in ln f and in the vapour's fractions, at
// most 60 passes) and the point by the secant on ln sum K1 x1 (to 1e-10,
// at most 30 steps, the liquids settling further at each), with fresh
// K-values of that vapour against each liquid
// (K-value option 1001). The point must lie between the two flashes beyond
// the ends, the vapour's ln f equal those of both liquids within 1e-4
// (K-values evaluated at the vapour itself). Of the three phases in the
// order of a component's fraction, the feed must lie between the outer
// two; the jump runs between the feed on the outer two and on the middle
// one with the outer one on the feed's side (whichever of them is the
// vapour). Each flash beyond an end must show the phases of the state on
// its side: its vapour within 1e-2 in mole fraction of the point's or,
// where that state holds the vapour, nearer it than the liquid the state
// lacks (a vapour alone is past the feed's dew point, close beyond the
// point for a feed near the vapour), a vapour with at most one liquid
// only where that state holds the vapour, each of its liquids nearer a
// liquid of that state than the other liquid (where the bubble
// temperature hardly changes with the liquid's composition, the liquid
// moves fast with T).
// A target beyond the jump lies in the two phases of the state nearer it,
// just off the point: those phases settled at values of the variable
// between the point and the bracket's end whose error has the other sign
// (where the state settled at that end shares the point's sign, its flash
// having missed by the flashes' scatter, the end moved away from the
// point, its distance doubled), the variable by regula falsi on the error.
// Answered: a's state (x the liquids together, K = y/x) and the two-liquid
// record (kvalfug::TWOLIQREC: compositions, K-values, the liquids' shares)
// hold the three phases (or the two), a.iffail 0, true. Else false, a
// left at the last flash (the caller goes on as without three phases).
bool FLG3T(FlashGArgs& a, const FlgBand& band, const std::function<void()>& flash,
           const std::function<double(int32_t&)>& error);

}  // namespace flashdrv
