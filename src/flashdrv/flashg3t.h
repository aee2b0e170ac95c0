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
// The end of the lower error and a point beyond it (by the bracket's
// width, at least 2e-4 of the variable) must flash to two liquids, a point
// as far beyond the other end to a vapour, with one liquid or alone (an
// end itself can lie within the flash's scatter of the three-phase point,
// and a feed near the vapour's composition is past its dew point there).
// The two two-liquid flashes start the three-phase point: ln sum K1 x1 of
// the liquids extrapolated to 0, linearly in 1/T (ln P); there the liquids
// are settled by successive substitution on their distribution ratios and
// the vapour on K1 x1 normalised (from the vapour-liquid flash's; to 1e-9
// in ln f and in the vapour's fractions, at most 60 passes) and the point
// by the secant on ln sum K1 x1 (to 1e-10, at most 8 steps), with fresh
// K-values of that vapour against each liquid (K-value option 1001). The
// point must lie between the two flashes beyond the ends, the vapour's ln f
// equal those of both liquids within 1e-4 (K-values evaluated at the
// vapour itself), the vapour of the vapour-liquid flash within 1e-2 in
// mole fraction of the vapour there. The liquid that shares the vapour
// above the point is the one on the feed's side of the vapour; the
// vapour-liquid flash's liquid, where it has one, must lie nearer that
// liquid than the other (where the bubble temperature hardly changes with
// the liquid's composition, that liquid moves fast with T). The feed must
// lie between the two liquids and between the vapour and that liquid.
// Answered: a's state (x the liquids together, K = y/x) and the two-liquid
// record (kvalfug::TWOLIQREC: compositions, K-values, the liquids' shares)
// hold the three phases, a.iffail 0, true. Else false, a left at the last
// flash (the caller goes on as without three phases).
bool FLG3T(FlashGArgs& a, const FlgBand& band, const std::function<void()>& flash,
           const std::function<double(int32_t&)>& error);

}  // namespace flashdrv
