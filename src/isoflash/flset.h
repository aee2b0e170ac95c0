// What the flash reads of the loaded method set: its K-value method codes,
// whether it is a polymer set, the water position and the shares of the two
// liquids of the current stream.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "isoflash/gibbsflash.h"
#include "isoflash/tpflash.h"
#include "propmethods/methodset.h"

namespace isoflash {

// The integer not-set marker: a method code the set does not have.
inline constexpr int32_t kNoMethod = -2111111111;

// The method code of position p of the loaded set's method list (1 the
// vapour-liquid K-value method, 2 the liquid-liquid one); kNoMethod when
// the set has none or no set is loaded. Inline, as the few words below:
// every T-P flash reads them several times.
inline int32_t flmethcode(int p) {
  const int32_t pos = propmethods::setvecpos(propmethods::kMethList);
  if (pos <= 0 || !propmethods::setsector_held(pos)) return kNoMethod;
  return propmethods::methlist(p);
}

// The equation-of-state K-value methods.
inline bool fleosmethod(int32_t code) {
  for (const int32_t e : {101, 102, 108, 109, 111, 112, 114, 116, 117, 121})
    if (code == e) return true;
  return false;
}

// The K-value methods of fugacity-coefficient equations other than the
// cubics: the pair-parameter equation (110), the corresponding-states
// method (204) and the hard-sphere-chain equations (125 to 128).
inline bool flfugmethod(int32_t code) { return code == 110 || code == 204 || (code >= 125 && code <= 128); }

// A polymer set: one whose name is not "NOPOLYSYH" and either is "POLYSYH"
// or has a polymer method in its first two positions.
bool flpolymerset();

// IDECNT: the position of the free-water component, 0 for none.
int32_t fldecnt();

// The two-liquid record holds two liquids of the loaded set's liquid-liquid
// split. Only a set with a liquid-liquid K-value method splits a liquid:
// under another set the record is one an earlier flash left.
bool fltwoliquids();

// Whether the final checks of a T-P flash look at the answer in a at all:
// asked for, the route ended without failure, neither the liquid water
// (IFIXLW) nor the K-values (KXFLAG 1) held fixed.
inline bool flchecksopen(const TpFlashArgs& a) {
  return a.finalchecks && a.iffail == 0 && a.ifixlw == 0 && a.kxflag != 1;
}

// flchecksopen, and a feed (TRATE above 1e-30) of no more components than
// the Gibbs flash takes: the gate of the Gibbs flash's checks.
inline bool flgibbsopen(const TpFlashArgs& a) { return flchecksopen(a) && a.trate > 1e-30 && a.nflash <= kGbMaxComp; }

// The feed of a holds the free-water component (fldecnt) among the flash's
// components.
bool flwaterfed(const TpFlashArgs& a);

// MPFRC1 and MPFRC2: the shares of liquid 1 and liquid 2 in the total
// liquid of the current stream (-1: no second liquid).
double& mpfrc1();
double& mpfrc2();

}  // namespace isoflash
