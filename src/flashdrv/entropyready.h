// Whether the loaded method set can give phase entropies and enthalpies.
#pragma once

namespace flashdrv {

// False when the database lacks the correlation data that the set's vapour
// or liquid entropy route takes (a user-added or package method needs none;
// option digit 3, the departure route: the ideal-gas enthalpy, type 110;
// otherwise the vapour's ideal-gas entropy and heat of vaporization, types
// 216 and 903, and the liquid's enthalpy, type 211): the entropy routines
// would give missing values, so an entropy request answers "not available".
bool ENTROPYREADY();

// False when the database lacks the correlation data that the set's vapour
// or liquid enthalpy route takes (VAPENTHDATA, LIQENTHDATA; a user-added
// method answers for itself), or, for a stream with solids in a problem
// with solid components, the solid enthalpies (type 311): the enthalpy routines would give missing values,
// so a flash that solves for an enthalpy cannot be done.
bool ENTHALPYREADY(bool solids);

}  // namespace flashdrv
