// STRMPHASEMASS: the phase mole and mass fractions and the phase molecular
// weights of a stream; SOLIDDENSITY: the densities of its solids.
#pragma once

#include <cstdint>

namespace streamprops {

struct PhaseMass {
  // Mole fractions: vapour, liquid with water, hydrocarbon liquid, water, solids.
  double vap, liq, hc, water, solid;
  // Mass fractions: vapour, liquid with water, hydrocarbon liquid, water,
  // all solids, solids with molecular weight, other solids.
  double mvap, mliq, mhc, mwater, msolids, mmwsolid, mother;
  // Molecular weights: total, vapour, liquid with water, solids.
  double mwtotal, mwvap, mwliq, mwsolid;
  int32_t dominant;  // 1 vapour, 5 water, 2 liquid, 3 solids, 0 none of them
};

// Makes the stream the primary current stream and fills m. status 1 (every
// output missing, dominant -2111111111) for a stream without rate and
// without other solids.
void STRMPHASEMASS(int32_t stream, PhaseMass& m, int32_t& status);

// Densities of the solids of the stream (kg/m3; molar kmol/m3), missing
// where not available: molar and mass density of the solids with molecular
// weight, mass density of the other solids, of all solids, and the mass
// shares of the two kinds. status 2 for a stream without solids.
struct SolidDensities {
  double molar, mwsolid, other, all, share1, share2;
};
void SOLIDDENSITY(int32_t stream, SolidDensities& d, int32_t& status);

}  // namespace streamprops
