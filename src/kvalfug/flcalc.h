// FLCALC: ln phi of the components of a liquid (or ln(f/x) on the activity
// route), its compressibility factor and derivatives, by the K-value method
// of the active method set: the equation-of-state route with the liquid
// root, or the activity-coefficient driver ACCALC.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvalfug {

// The activity route's vectors: ln gamma and its T-derivative, the
// composition derivatives of ln gamma (NC x NC), the Poynting, liquid volume
// and reference vectors of ACCALC (NCV), and the areas of the models (work,
// cache and the integer scratch), kept for the method block they were
// filled for.
struct FlActVecs {
  std::vector<double> aclng, acdlngt, dlngamx, lnpoy, dlnpoyt, vliq, dvliqt, lnphiref, dlnphireft;
  std::vector<double> diag, work, cache, rdata;
  std::vector<int32_t> idata, iwork, icache;
  int32_t key = 0, nc = 0;
};
inline FlActVecs FLACTVECS{};

// The hard-sphere-chain pair arrays and record of the liquid route, kept for
// the method block and code they were filled for.
struct FlHscArea {
  int32_t key = 0, code = 0;
  std::vector<double> hsc;
};
inline FlHscArea FLHSCAREA{};

// nc components, x the liquid mole fractions; lnphi out (NC); T (K), P
// (kPa); z out; kopt: units digit 1 temperature derivatives, hundreds digit
// 1 composition derivatives; flags the presence flags; lnf 1 adds ln P on
// the equation-of-state route; status out (0, or 100 from a model, or 100
// for a code without a route here); numder: the numeric-differentiation word
// of code 122 (as FVCALC). Routes: the activity driver when the K-value
// option digit is 4; 110 and 204 through FUGWRAPA and FUGWRAPB with the
// liquid phase; 125 to 128 the hard-sphere-chain kernels with the liquid
// root; any other code the equation-of-state route with the liquid
// root. Derivatives go to the liquid vectors of the K work area (DLNPHILT,
// DLNPHILP, DLNPHILX).
void FLCALC(int32_t nc, std::span<const double> x, std::span<double> lnphi, double t, double p, double& z, int32_t kopt,
            std::span<const int32_t> flags, int32_t lnf, int32_t& status, int32_t& numder);

}  // namespace kvalfug
