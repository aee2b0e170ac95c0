// The excess-enthalpy polynomial of the liquid-enthalpy methods 419 and 420
// (RKHEX) and the cell LIQHEXRT that receives h^E/(R T) from it or from the
// amine method.
#pragma once

#include <cstdint>
#include <span>

namespace propmethods {

inline double LIQHEXRT = 0.0;

// RKHEX: h^E/(R T) of the liquid y (nc) = (1/T) sum over pairs i < j with
// y_i + y_j > 0 of y_i y_j p(z), p = c1 + c2 z + ... + cn z^(n-1) (n at most
// 8) with c1..c8 = A(i,j), A(j,i), B(i,j), B(j,i), C(i,j), C(j,i), D(i,j),
// D(j,i); z = y_i - y_j (code 419) or (y_i - y_j)/(y_i + y_j) (code 420).
// A, B, C, D are nc x nc column by column (element (i, j) at (j-1) nc + i).
// The coefficients are in K, so that the result is dimensionless.
double RKHEX(int32_t nc, int32_t n, double T, std::span<const double> y, std::span<const double> A,
             std::span<const double> B, std::span<const double> C, std::span<const double> D, int32_t code);

}  // namespace propmethods
