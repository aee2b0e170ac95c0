// Kernels of the exponential (non-random) mixing rule: the pair quantities
// tau = K1 - K2 (for the pair in stored order), G = exp(-alpha tau) and the
// symmetric part 2 - (K1 + K2) with their temperature derivatives
// (TMEXPPAIR), and the two sums over the components that the rule needs
// (TMEXPSUM). Pair vectors hold one value per pair p < q at (q - 1)(q - 2)/2 + p.
// The exponent of G is limited to [-30, 30]. Temperatures in K.
#pragma once

#include <cstdint>
#include <span>

namespace kvalfug {

// The pair data of the rule: K1, K2 and their first and second temperature
// derivatives; alpha-down (used when i > j) and alpha-up (i < j).
struct ExpPairs {
  std::span<const double> k1, k2, dk1, d2k1, dk2, d2k2, alpha_down, alpha_up;
};

// One ordered pair (i, j), 1-based. Modes: 1 r1 = tau, r2 = G; 2 r3 = 2 - (K1 + K2);
// 3 r1 = dtau/dT, r2 = dG/dT; 4 r3 and r2 = -(K1' + K2'); 5 r1 = d2tau/dT2,
// r2 = d2G/dT2; 6 r3, r2 and r1 = -(K1'' + K2''). On the diagonal tau = 0,
// G = 1, 2 - (K1 + K2) = 2 and the derivatives 0 (k = 0 in modes 1, 3, 5).
// k receives the pair position; outputs a mode does not name are unchanged.
void TMEXPPAIR(int32_t i, int32_t j, const ExpPairs& pairs, int32_t mode, int32_t& k, double& r1, double& r2,
               double& r3);

// For component i (1-based), with s = sqrt(a), t_j = s_j tau_ij G_ij and
// cbrt keeping the sign: mode 1 c = sum_j x_j cbrt(t_j), g = sum_j x_j G_ij;
// mode 2 their first and mode 3 their second temperature derivatives.
void TMEXPSUM(int32_t i, std::span<const double> s, std::span<const double> dadt, std::span<const double> d2adt2,
              const ExpPairs& pairs, int32_t mode, int32_t n, std::span<const double> x, double& c, double& g);

}  // namespace kvalfug
