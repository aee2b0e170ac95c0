// The sample gas plant's Peng-Robinson set written out for the tests that
// check its answers on the cubic: the components' constants and the
// interaction parameters of the set, and the textbook equation of them.
#pragma once

#include <cstddef>
#include <vector>

#include "../isoflash/gbcase.h"
#include "cubicpoint.h"
#include "uflfixture.h"

namespace gasplantpr {

using ufltest::Vec;

// The gas plant's components in their order: N2, CO2, H2S, H2O, C1, C2, C3,
// IC4, NC4, IC5, NC5, NC6 and C7+ (n-octane). Tc (K), Pc (kPa) and the
// acentric factor of data/components.tsv (Poling, Prausnitz and O'Connell,
// Appendix A).
inline const Vec kTc{126.20, 304.12, 373.40, 647.14, 190.56, 305.32, 369.83, 407.85, 425.12, 460.39, 469.70, 507.60, 568.70};
inline const Vec kPc{3398, 7374, 8963, 22064, 4599, 4872, 4248, 3640, 3796, 3381, 3370, 3025, 2490};
inline const Vec kOmega{0.037, 0.225, 0.090, 0.344, 0.011, 0.099, 0.152, 0.186, 0.200, 0.229, 0.252, 0.300, 0.399};

// The Peng-Robinson k_ij of data/cubic_kij.tsv (Knapp et al., DECHEMA
// Chemistry Data Series VI, 1982) between these components; 0 elsewhere.
inline std::vector<Vec> kij() {
  struct Pair {
    int i, j;
    double k;
  };
  const Pair pairs[] = {
      {0, 1, -0.0122}, {0, 2, 0.1652},  {0, 4, 0.0289},   {0, 5, 0.0533},  {0, 6, 0.0878},  {0, 7, 0.1033},
      {0, 8, 0.0711},  {0, 9, 0.0922},  {0, 10, 0.1},     {0, 11, 0.1496}, {0, 12, -0.4},   {1, 2, 0.0967},
      {1, 3, 0.0952},  {1, 4, 0.0978},  {1, 5, 0.13},     {1, 6, 0.1315},  {1, 7, 0.13},    {1, 8, 0.1352},
      {1, 9, 0.1219},  {1, 10, 0.1252}, {1, 11, 0.11},    {2, 3, 0.0394},  {2, 5, 0.0952},  {2, 6, 0.0878},
      {2, 7, 0.0474},  {2, 10, 0.063},  {4, 5, -0.0059},  {4, 6, 0.0119},  {4, 7, 0.0256},  {4, 8, 0.0185},
      {4, 9, -0.0056}, {4, 10, 0.023},  {4, 11, 0.04},    {4, 12, 0.0496}, {5, 6, 0.0011},  {5, 7, -0.0067},
      {5, 8, 0.0089},  {5, 10, 0.0078}, {5, 11, -0.04},   {5, 12, 0.0185}, {6, 7, -0.0078}, {6, 8, 0.0033},
      {6, 9, 0.0111},  {6, 10, 0.0267}, {6, 11, 0.0007},  {7, 8, -0.0004}, {8, 10, 0.0174}, {8, 11, -0.0056},
      {8, 12, 0.0074}};
  std::vector<Vec> k(13, Vec(13, 0.0));
  for (const Pair& p : pairs) k[p.i][p.j] = k[p.j][p.i] = p.k;
  return k;
}

// The components at positions keys (all by default) on the cubic of
// cubicpoint.h: under Peng-Robinson with the set's k_ij, under
// Soave-Redlich-Kwong with all k_ij 0 (data/cubic_kij.tsv holds no
// published SRK k_ij).
inline cubicpoint::Cubic cubic(const std::vector<std::size_t>& keys = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                               bool pr = true) {
  const std::vector<Vec> all = kij();
  const std::size_t n = keys.size();
  cubicpoint::Cubic eq;
  eq.kij.assign(n, Vec(n, 0.0));
  eq.pr = pr;
  for (std::size_t i = 0; i < n; ++i) {
    eq.tc.push_back(kTc[keys[i]]);
    eq.pc.push_back(kPc[keys[i]]);
    eq.omega.push_back(kOmega[keys[i]]);
    if (pr)
      for (std::size_t j = 0; j < n; ++j) eq.kij[i][j] = all[keys[i]][keys[j]];
  }
  return eq;
}

// The set's equation on these constants.
inline gbtest::Textbook textbook() { return gbtest::Textbook(eostest::kPr, kTc, kPc, kOmega, kij()); }

}  // namespace gasplantpr
