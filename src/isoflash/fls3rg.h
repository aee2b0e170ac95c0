// FLS3RG: the phase region of a vapour-liquid-liquid result from its three
// phase fractions, which it hands back clamped and normalised.
#pragma once

#include <cstdint>

namespace isoflash {

// The region codes: which of vapour (Y), liquid 1 (X) and liquid 2 (Z) are present.
enum Fl3Region : int32_t {
  kRegionY = 1,    // vapour only
  kRegionYX = 2,   // vapour and liquid 1
  kRegionYXZ = 3,  // vapour and both liquids
  kRegionYZ = 4,   // vapour and liquid 2
  kRegionX = 5,    // liquid 1 only
  kRegionXZ = 6,   // both liquids
  kRegionZ = 7,    // liquid 2 only
};

// FLS3RG: each fraction clamped into [0, 1], then all three divided by
// their sum when it is above 0. Classified with strict comparisons, first
// match: three phases when all three lie strictly inside (0, 1); with
// vapour (thetay > 0) liquid 1 when thetax > 0, else liquid 2 when
// thetaz > 0, else vapour only; without vapour 5, 6 or 7 as the liquids
// are present. A liquid fraction of exactly 1 beside a vapour trace
// counts as present (1e-20, 1, 0 is region 2), so that an
// essentially all-liquid result is never read as all vapour. Above print
// level 0 the fractions as received and as returned and the code go to unit.
void FLS3RG(int32_t unit, int32_t print, double& thetax, double& thetay, double& thetaz, int32_t& iphtyp);

}  // namespace isoflash
