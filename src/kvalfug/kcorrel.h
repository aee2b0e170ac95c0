// Correlation K-values that need no fugacity model: the 10-psia K
// correlation of K method 105 (K10PSI) and the Wilson estimate from the
// critical constants (KWILSON), also from those of the loaded set's
// components (KWILSONSET). T in K, P in kPa, dK/dT per K.
#pragma once

#include <cstdint>
#include <span>

namespace kvalfug {

// The 10-psia K-values of n components from their correlation types (0 to
// 12) and data D (four sections of n values: D0 shape parameter, D1 Tc in K,
// D2 Pc in kPa, D3 normal boiling point in K), scaled by 68.94733/P. dK/dT is
// always filled. K10 is bounded to [1e-20, 1e20] (dK/dT from the unbounded
// slope); types 1 and 2 above 394.27 K give 27578.93/P (type 1 ten times
// that); type 12 falls back to type 0 more than 27.78 K above its boiling
// point or above 172.37 kPa. A type outside 0..12 is taken as type 0, the
// boiling-point form that every component's data carry.
void K10PSIK(std::span<const int32_t> types, std::span<const double> D, double T, double P, std::span<double> K,
             std::span<double> dKdT);

// K10PSI: K10PSIK on the method-105 data at the bases of METHODDATA
// (integer word i the type of component i; the four real sections of n
// values each).
void K10PSI(int32_t n, double T, double P, std::span<double> K, std::span<double> dKdT);

// KWILSON: K = Pc/P exp(5.37 (1 + omega)(1 - Tc/T)), the exponent bounded to
// +-70; dK/dT when d > 0 (else left as it is). The free-water component of
// the loaded method set (THSETHEAD) keeps its K and dK/dT. Tc in K, Pc in kPa.
void KWILSON(int32_t n, int32_t d, double T, double P, std::span<double> K, std::span<double> dKdT,
             std::span<const double> Tc, std::span<const double> Pc, std::span<const double> omega);
// KWILSONSET: KWILSON for the loaded set's components present in z (z > 0)
// from their constants (COMPCONST); false, K untouched, when Tc, Pc or the
// acentric factor of one of them is missing.
bool KWILSONSET(int32_t n, double T, double P, std::span<const double> z, std::span<double> K);

}  // namespace kvalfug
