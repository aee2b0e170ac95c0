// STRMPHASEMASS: the phase mole and mass fractions and the phase molecular
// weights of a stream; SOLIDDENSITY: the densities of its solids.
#pragma once

#include <cstdint>
#include <span>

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
// shares of the two kinds. status 2 for a stream without solids, 11 when
// the database holds no solid density data to form them. Under a
// K-value method of package 1 only the solids with molecular weight count:
// their molar density is kept in the stream's main value 34 once computed,
// and share1 is their mass fraction of the whole stream. The stream is left
// current (under package 1 the one current before is made current again).
struct SolidDensities {
  double molar, mwsolid, other, all, share1, share2;
};
void SOLIDDENSITY(int32_t stream, SolidDensities& d, int32_t& status);

// The entries of x present normalised to their sum into out. Option 1
// first marks as present (1) the entries above the threshold; any other
// option takes the marks given. sum: the sum of the entries present.
void NORMPRESENCE(std::span<const double> x, std::span<double> out, std::span<int32_t> present, int32_t option,
                  double threshold, double& sum);

}  // namespace streamprops
