// Henry's-law solutes: K = H/P for the components a method set marks as
// dissolved gases, H the log-mean of the solute's pair Henry constants
// with the solvents, weighted by the solvent fractions on a solute-free
// basis. T in K, P in kPa, Henry constants in kPa; dK/dT per K.
#pragma once

#include <cstdint>
#include <span>

namespace kvalfug {

// HENRYK: K (and dK/dT when d != 0) of every solute (flag non-zero) of the
// liquid x (nc). Pair (i, j) has key 10000 i + j among keys (ns, first match
// by position) and coefficients coef[4k..4k+3]: ln H = c1 + c2/T + c3 ln T +
// c4 P. A solute without coefficients for a solvent takes its own vapour
// pressure PS (kPa; DPS its T-derivative) for that solvent. ln H is bounded
// to +-60 (dK/dT from the unbounded form). Without solvent (sum below 1e-8)
// nothing is written. Returns false then.
bool HENRYK(int32_t nc, double T, double P, std::span<double> K, std::span<double> dKdT, int32_t d,
            std::span<const double> x, std::span<const int32_t> flags, std::span<const int32_t> keys,
            std::span<const double> coef, std::span<const double> PS, std::span<const double> DPS);

// KHENRY: the Henry data of the set (MDHENRY: integer word 1 ns, words 2 to
// nc+1 the solute flags, then the ns pair keys; four reals per pair), the
// vapour pressures refreshed (PROPREFRESH) when the liquid holds a solvent,
// and HENRYK. After the fugacity route (vflag 1) the solutes' ln phi in the
// vapour (the first ncv) and in the liquid become ln P (fug 1) or 0, so that
// K = phiL/phiV stays consistent for later readers of the vectors; with the
// activity variant's Poynting digit the solutes' ln Poynting terms (first
// ncv), with its reference digit their reference terms (first ncv) and,
// when the K sub-option is above 0, their ln gamma (FLACTVECS) become 0.
void KHENRY(int32_t ncv, int32_t nc, double T, double P, std::span<const double> x, std::span<double> K,
            std::span<double> dKdT, int32_t d, std::span<double> lnphil, std::span<double> lnphiv, int32_t vflag,
            int32_t fug, double Plog);

}  // namespace kvalfug
