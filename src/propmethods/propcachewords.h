// PROPCACHEWORDS: the cache records of the two correlation front ends, the
// ideal-gas enthalpy vectors and the vapour-pressure vectors: the
// temperature of the values (t1), the temperature at which the derivatives
// were last computed (t2) and the method set they belong to. Placing the
// thermodynamic work vectors at an open resets both (temperatures
// -1.5e35, sets -2111111111).
#pragma once

#include <cstdint>

namespace propmethods {

struct CorrCache {
  double t1;
  double t2;
  int32_t set;
};

struct PropCacheWords {
  CorrCache idealgas;  // ideal-gas enthalpies and heat capacities
  CorrCache vappres;   // vapour pressures and their derivatives
};
inline PropCacheWords PROPCACHEWORDS{};

}  // namespace propmethods
