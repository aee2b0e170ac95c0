// The stored method data of the pair-parameter, corresponding-states, virial
// and dimerisation methods (codes 110, 203, 204, 211 to 214, 115, 123 and
// 210), written from the published constants of data/methods/*.tsv and the
// problem's component constants.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dbbuild/entities.h"

namespace dbbuild {

struct ComponentDesc;  // dbdesc.h

// A method-data block as described: the method code, the key of each
// component (in component order) in the tables of data/methods, and for code
// 123 the dimerisation coefficients A and B (log10 K(1/kPa) = A + B/T), one
// per pair (i, j), i <= j, by rows of the upper triangle; for code 210 the
// association parameters eta (one per component, 0 when not given).
struct PairVirialDesc {
  int32_t code = 0;
  std::vector<std::string> keys;
  std::vector<double> a, b, eta;
};

// REAL sector 1 of the block (INTEGER sector 1: two words 0):
//   110: pair factors K_ij = 1 - k_ij (pair (m, n), m > n, at (m-1)(m-2)/2 + n; Starling's table, 1 for a pair
//        it lacks), then the 11 NC parameters, their square roots and their cube roots (bwrs.tsv, bwrs_kij.tsv);
//   203, 204, 211 to 214: the 24 fluid constants, the vapour and liquid start tables (leekesler.tsv), then the
//        component data of the code from Tc, Pc, w, Vc, Zc (204: Zc = 0.2905 - 0.085 w, the pair terms with
//        k* of lkp_kij.tsv, 1 for a pair it lacks, and eta = 0.25);
//   115: eta of every pair (packed with the diagonal; hayden_oconnell.tsv, 0 for an unlisted pair), then the
//        dipole moments, Pc, the radii of gyration and Tc;
//   123: A and B of every pair;
//   210: Vc, Tc, Pc, w, the dipole moments (hayden_oconnell.tsv) and eta.
// dir is the folder of the tables. Throws std::invalid_argument for a code
// outside these, a missing key or constant, or lists of the wrong length, and
// std::runtime_error for a table that cannot be read.
BlockSpec pairvirial_method_data(const PairVirialDesc& m, const std::vector<ComponentDesc>& comps,
                                 const std::string& dir);

}  // namespace dbbuild
