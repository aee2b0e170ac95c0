// Whether the loaded method set can give phase entropies and enthalpies.
#pragma once

namespace flashdrv {

// The phases a request evaluates: a phase property asks for its own phase,
// a flash for both.
enum class Phases { Vapour, Liquid, Both };

// False when the database lacks the correlation data that the set's entropy
// route takes for the phases asked (no method, a user-added or a package
// method needs none; the departure route, option digit 3: the ideal-gas enthalpy, type
// 110, and for a liquid whose code has no departure, taken as the ideal
// liquid, the vapour pressures, type 1001; the vapour's correlation route:
// types 216 and 903; the liquid's ideal solution: the liquid enthalpy,
// type 211): the entropy routines would give missing values, so an entropy
// request answers "not available".
bool ENTROPYREADY(Phases which);

// False when the database lacks the correlation data that the set's
// enthalpy route takes for the phases asked (VAPENTHDATA, LIQENTHDATA; a
// user-added method answers for itself), or, for a stream with solids in a
// problem with solid components, the solid enthalpies (type 311): the
// enthalpy routines would give missing values, so a flash that solves for
// an enthalpy cannot be done.
bool ENTHALPYREADY(Phases which, bool solids);

}  // namespace flashdrv
