// Method data of the special K-value methods described in a method set's
// "method_data": the amine method 511 ("amine"), the Henry's-law solutes
// ("henry") and the 10-psia K correlation of method 105 ("k10psi"), as a
// stored block of INTEGER sector 1 and REAL sector 1 (README.md gives the
// JSON), with the published constants behind them.
#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "dbbuild/dbdesc.h"

namespace dbbuild {

// A published Henry's constant of a gas in water: the solubility Hcp at
// 298.15 K in mol/(m3 Pa) and its temperature slope d ln Hcp/d(1/T) in K.
struct HenryGas {
  const char* name;
  double hcp, slope;
};
// The gases in water that the builder knows (kvaldata.cpp names the source).
const HenryGas* henry_gas(const std::string& name);
// The pair coefficients c1..c4 (ln H = c1 + c2/T + c3 ln T + c4 P, H in kPa
// on the mole-fraction basis) of gas g in water.
std::array<double, 4> henry_water_coefficients(const HenryGas& g);

// When md holds "amine", "henry" or "k10psi", fills block with that data for
// the components of d (component list 1) and returns true; false when md
// holds none of them. Failures name the place (where).
bool kvaldata_desc(const nlohmann::json& md, const DbDesc& d, BlockDesc& block, const std::string& where);

}  // namespace dbbuild
