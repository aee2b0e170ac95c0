// The two Rachford-Rice solvers for fixed K-values: FLASHK, which accepts
// vapour fractions outside 0..1 and iterates on a pole-free form, and
// FLRRSOLV, which answers dew and bubble states first and solves on 0..1.
#pragma once

#include <cstdint>
#include <span>

namespace isoflash {

// The K-value range both solvers work with: a K-value that is not a
// positive number counts as 1e-30 (the component stays in the liquid), one
// above 1e30 as 1e30; the caller's vector is not changed.
inline constexpr double kRrKMin = 1e-30;
inline constexpr double kRrKMax = 1e30;
inline double rrkvalue(double k) { return k > kRrKMin ? (k < kRrKMax ? k : kRrKMax) : kRrKMin; }

// The single-phase answer of both: v(i) = z(i)/K(i) (divide) or z(i) K(i),
// normalised to sum 1 unless the sum is 0.
void rrscaled(int32_t n, std::span<const double> z, std::span<const double> k, bool divide, std::span<double> v);

// FLASHK: the vapour fraction v zeroing F(v) = sum z_i (K_i - 1)/(1 + v (K_i - 1))
// and x_i = z_i/(1 + v (K_i - 1)), y_i = K_i x_i (not normalised). Only
// components with z_i > 0 set the poles and the bracket; the root may lie
// outside 0..1 (a negative flash). Safeguarded Newton on
// G(v) = (PU - v)(v - PL) F(v), at most 100 steps, until a step is below tol;
// iter receives the step number (written only when the iteration runs).
// ierr: 0 solved (v the root); 1 every present K within 0.01 of 1, or no
// component present (v 0.5, x = y = z); 2 no present K below 1 (v 1, y = z,
// x = z/K normalised); 3 no present K above 1 (v 0, x = z, y = K z
// normalised); 4 no convergence in 100 steps (the last iterate). No message.
void FLASHK(int32_t n, std::span<const double> z, std::span<const double> k, double tol, std::span<double> x,
            std::span<double> y, double& v, int32_t& iter, int32_t& ierr);

// FLRRSOLV: the split of z for the K-values k. Bubble function
// B = sum K z - 1, dew function D = 1 - sum z/K: both 0 (FUZZYCMP2) status 1
// (v 0.5, x = y = z); D >= 0 status 2 (v 1, y = z, x = z/K normalised);
// B <= 0 status 3 (v 0, x = z, y = K z normalised); else Newton kept inside
// a shrinking bracket on 0..1, bisection when the Newton point would leave
// it, at most 100 iterations (iter the last one), until a step is below tol:
// status 0, or 4 without convergence (compositions of the last v).
void FLRRSOLV(int32_t n, std::span<const double> z, std::span<const double> k, double tol, std::span<double> x,
              std::span<double> y, double& v, int32_t& iter, int32_t& status);

}  // namespace isoflash
