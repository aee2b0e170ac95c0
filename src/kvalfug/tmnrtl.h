// The NRTL kernels: the temperature-dependent interaction matrices
// (TMNRTLTAU) and the activity coefficients of a composition (TMNRTLGAM),
// and the NRTL method (NKNRTL) that caches the matrices by temperature.
//
// Matrices are N x N, column by column (element (i, j) at (j - 1) N + i).
// Parameter array: five such blocks: 0 the temperature slope of alpha, 1 the
// constant part of alpha, 2 the third tau coefficient C, 3 the second B (K),
// 4 the constant A. Forms: 1 tau = B/T; 2 tau = A + B/T; 3 as 2 with
// alpha = alpha0 + T alpha1; 4 per pair (flag 0: A + B/T + C/T^2, 1:
// A + B/T + C T, 2: A + B T + C T^2) with one alpha per pair. Every exponent
// of G = exp(-alpha tau) is limited to [-23.0259, 23.0259]. T in K.
#pragma once

#include <cstdint>
#include <span>

#include "kvalfug/actmodel.h"

namespace kvalfug {

// tau, G and their temperature derivatives. A form outside 1 to 4 leaves the
// outputs untouched; a form-4 pair flag other than 0, 1 or 2 ends the run
// with an abort report, as does a temperature that is not a positive number.
void TMNRTLTAU(std::span<const double> params, int32_t form, std::span<const int32_t> pair_flags, int32_t n,
               double t, std::span<double> dgdt, std::span<double> dtaudt, std::span<double> g,
               std::span<double> tau);

// ln gamma (level 1: only S_i/C_i; 2 and 3: the whole value), d ln gamma/dT,
// at level 3 the composition derivatives d ln gamma_i/dx_k (every fraction
// independent; leading dimension ld), G^E/RT and H^E/RT^2. s, c, s1, c1 are
// the per-component sums S, C, S', C' (work). A composition that holds a
// non-number or sums to 0 or less ends the run with an abort report.
void TMNRTLGAM(int32_t level, int32_t ld, int32_t n, std::span<const double> x, std::span<double> lng,
               std::span<double> dlngdt, std::span<double> dlngdx, double& gex, double& hex, std::span<double> s,
               std::span<double> c, std::span<double> s1, std::span<double> c1, std::span<const double> dgdt,
               std::span<const double> dtaudt, std::span<const double> g, std::span<const double> tau);

// The NRTL method on the model argument list. RDATA: the five parameter
// blocks; IDATA word 2 the form, words 5 and 6 the cache words, the pair
// flags from word 7. CACHE: tau, G, dG/dT, dtau/dT, then the cache
// temperature at 4 NC^2 + 1. WORK: four vectors of NC. When the K-value
// method of the loaded set is 109 or 112, G and dG/dT of row i are
// multiplied by the co-volume b_i of the equation of state, passed in covol
// (a missing covol then ends the run). A tens digit in KTDERV ends the run
// with message 1990020004.
void NKNRTL(ActModel& m, std::span<const double> covol = {});

}  // namespace kvalfug
