// The monomer-dimer equilibria of an ideal-gas vapour in which every pair
// (i, j), i <= j, may form a dimer: TMDIMERSPLIT (the entry), TMDIMERSOLVE
// and their helpers DIMERNORM, DIMERKCHECK, DIMERPARTNER, PACKEDINDEX and
// GAUSSPIV.
//
// Constants K(i, j) in 1/atm, packed by rows of the upper triangle: the pair
// (i, j), i <= j, at (i - 1)(2N - i + 2)/2 + j - i + 1 (from 1). P in kPa,
// converted to atm by 0.0098692327 (K' = P(atm) K is dimensionless).
// Results: phi_i = f_i/R, the fugacity coefficient of apparent component i
// (f_i its monomer fraction, 1 without association), and R = (1 + sum y_i
// f_i)/2, the true moles per apparent mole.
#pragma once

#include <cstdint>
#include <span>

namespace kvalfug {

inline constexpr double kAtmPerKpa = 0.0098692327;

// The entry: y (N) is normalised in place; K (N(N+1)/2) is checked in place
// (negative constants become 0). method 0 successive substitution, 1 Newton
// to a mean step of 1e-4, other values Newton to 5e-7. iw holds 2N integers,
// w 2N + N^2 reals. N below 1, P below 0 or a composition that sums to 0
// leave phi and r as they were; a solve that reaches 50 passes keeps its
// last values; a zero Newton pivot ends the Newton iteration with the last f.
void TMDIMERSPLIT(double p, int32_t method, int32_t n, std::span<double> y, std::span<double> k,
                  std::span<double> phi, double& r, std::span<int32_t> iw, std::span<double> w);

void TMDIMERSOLVE(double p, int32_t method, int32_t n, std::span<double> y, std::span<double> k,
                  std::span<double> phi, double& r, std::span<int32_t> list, std::span<int32_t> partner,
                  std::span<double> step, std::span<double> resid, std::span<double> jac);

// flag -1 for N <= 0 or a zero sum; negative entries become 0 (flag 2); a sum
// of 1 (FUZZYCMP) leaves v; any other sum divides v by it (flag 1 unless 2).
void DIMERNORM(int32_t n, std::span<double> v, int32_t& flag);
// -1 for N <= 0; negative entries become 0; 1 when no entry is positive, plus 2 when one was negative.
void DIMERKCHECK(int32_t n, std::span<double> k, int32_t& flag);
// Per component: -1 no dimer, i itself only, j only the cross dimer with j (and j only with i), 0 otherwise.
void DIMERPARTNER(int32_t n, std::span<const double> k, std::span<int32_t> partner);
// Position (from 1) of the pair (i, j) in the packed constants; 1 when N < j or any argument is not positive.
int32_t PACKEDINDEX(int32_t i, int32_t j, int32_t n);
// Gauss elimination with partial pivoting of a (row k at (k - 1)N + 1) x = rhs
// (overwritten); false on a zero pivot (x is then not set).
bool GAUSSPIV(int32_t n, std::span<double> a, std::span<double> rhs, std::span<double> x);

}  // namespace kvalfug
