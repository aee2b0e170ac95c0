// The stored method data of the hard-sphere-chain methods (codes 125 to 128).
#pragma once

#include <string>

#include "dbbuild/entities.h"
#include "dbbuild/pairvirialdata.h"

namespace dbbuild {

// REAL sector 1 (INTEGER sector 1: two words 0), pairs packed with the
// diagonal by rows of the lower triangle, NP = n(n + 1)/2:
//   125, 127 (SAFT): the pair energies e_ij = sqrt(u0_i u0_j) (K), the pair
//     diameters (mean of the pure ones, in 4 A), the segment numbers m and
//     c_i = e/k (K) of u/k = (u0/k)(1 + e/kT), from the HR-SAFT rows of
//     saft.tsv in dir by the components' keys (Huang and Radosz 1990); the
//     pure diameter from v00 = (pi NA/(6 tau)) sigma^3, tau = 0.74048;
//   126, 128 (perturbed chain, no published set): the given parameters, one
//     per component: a the segment energy eps/k (K), b the segment diameter
//     (A), eta the segment number; pair energies the geometric mean, pair
//     diameters the mean. Layout: eps (NP), sigma (NP, 4 A), m (n).
// Throws std::invalid_argument for a missing key or lists of the wrong length,
// std::runtime_error for a table that cannot be read.
BlockSpec hsc_method_data(const PairVirialDesc& m, std::size_t n, const std::string& dir);

}  // namespace dbbuild
