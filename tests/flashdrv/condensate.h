// Test support: a lean gas condensate under Peng-Robinson, its database
// (one stream FEEDPR of set 1) and the same mixture on the published cubic
// of cubicpoint.h. Methane, ethane, propane, n-butane, n-pentane, n-heptane
// and n-decane 0.86/0.06/0.03/0.02/0.012/0.01/0.008.
#pragma once

#include <cstddef>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "cubicpoint.h"
#include "dbbuild/dbdesc.h"

namespace condensate {

using Vec = std::vector<double>;

inline const char* const kIds[] = {"METHANE", "ETHANE", "PROPANE", "BUTANE", "PENTANE", "HEPTANE", "DECANE"};
constexpr std::size_t kN = 7;
inline const Vec kZ{0.86, 0.06, 0.03, 0.02, 0.012, 0.01, 0.008};

// Tc (K), Pc (kPa), the acentric factor and the molecular weight of
// methane to n-pentane as data/components.tsv holds them (Poling,
// Prausnitz, O'Connell, The Properties of Gases and Liquids, 5th ed.,
// Appendix A); of n-heptane and n-decane, which that table lacks, from the
// PSRK appendix (Horstmann, Jablonec, Krafczyk, Fischer, Gmehling, Fluid
// Phase Equilib. 227 (2005) 157), their molecular weights from the IUPAC
// 2013 conventional atomic weights.
inline const Vec kTc{190.56, 305.32, 369.83, 425.12, 469.70, 540.3, 617.9};
inline const Vec kPc{4599.0, 4872.0, 4248.0, 3796.0, 3370.0, 2733.748, 2099.454};
inline const Vec kOmega{0.011, 0.099, 0.152, 0.200, 0.252, 0.3457, 0.49};
inline const Vec kMw{16.043, 30.070, 44.097, 58.123, 72.150, 100.205, 142.286};

// Ideal-gas Cp/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4 (Poling, Prausnitz,
// O'Connell, The Properties of Gases and Liquids, 5th ed., Appendix A).
inline const double kCp[kN][5] = {{4.568, -0.008975, 3.631e-05, -3.407e-08, 1.091e-11},
                                  {4.178, -0.004427, 5.66e-05, -6.651e-08, 2.487e-11},
                                  {3.847, 0.005131, 6.011e-05, -7.893e-08, 3.079e-11},
                                  {5.547, 0.005536, 8.057e-05, -1.0571e-07, 4.134e-11},
                                  {7.554, -0.000368, 0.00011846, -1.4939e-07, 5.753e-11},
                                  {9.634, 0.004156, 0.00015494, -2.0066e-07, 7.77e-11},
                                  {13.467, 0.004139, 0.00023127, -3.0477e-07, 1.197e-10}};

// The Peng-Robinson k_ij of data/cubic_kij.tsv (Knapp et al., DECHEMA
// Chemistry Data Series VI, 1982) between these components; n-pentane and
// n-heptane with n-decane have none there (0).
struct Pair {
  std::size_t i, j;
  double k;
};
inline const Pair kPairs[] = {{0, 1, -0.0059}, {0, 2, 0.0119}, {0, 3, 0.0185}, {0, 4, 0.023},  {0, 5, 0.03},
                              {0, 6, 0.0411},  {1, 2, 0.0011}, {1, 3, 0.0089}, {1, 4, 0.0078}, {1, 5, 0.0033},
                              {1, 6, 0.0144},  {2, 3, 0.0033}, {2, 4, 0.0267}, {2, 5, 0.0056}, {3, 4, 0.0174},
                              {3, 5, 0.0033},  {3, 6, 0.0078}, {4, 5, 0.0074}};

// The mixture on the published equation.
inline cubicpoint::Cubic cubic() {
  cubicpoint::Cubic eq{kTc, kPc, kOmega, std::vector<Vec>(kN, Vec(kN, 0.0)), true};
  for (const Pair& p : kPairs) eq.kij[p.i][p.j] = eq.kij[p.j][p.i] = p.k;
  return eq;
}

// The database description: the components, a Peng-Robinson set (entropies
// by the equation, its own liquid density), the ideal-gas heat capacities
// as enthalpies from 298.15 K, and the stream FEEDPR.
inline eostest::json description() {
  eostest::json comps = eostest::json::array(), kij = eostest::json::object(), entries = eostest::json::array(),
                feed = eostest::json::object();
  for (std::size_t i = 0; i < kN; ++i) {
    comps.push_back({{"id", kIds[i]}, {"tc", kTc[i]}, {"pc", kPc[i]}, {"omega", kOmega[i]}, {"mw", kMw[i]}});
    eostest::json coef = eostest::json::array({"zero@298.15", kCp[i][0]});
    for (int k = 1; k < 5; ++k) {
      std::ostringstream term;
      term << std::setprecision(17) << kCp[i][k] << "/" << k + 1;
      coef.push_back(term.str());
    }
    entries.push_back({{"component", kIds[i]}, {"form", 1}, {"unit", "K"}, {"log", 1}, {"basis", 1},
                       {"factor", 8.314471}, {"tmin", 50.0}, {"tmax", 1000.0}, {"coefficients", coef}});
    feed[kIds[i]] = kZ[i];
  }
  for (const Pair& p : kPairs) kij[std::string(kIds[p.i]) + "/" + kIds[p.j]] = p.k;
  eostest::json set{{"name", "PR"},
                    {"codes", {{"1", 102}, {"6", 102}, {"7", 102}, {"8", 102}, {"9", 102}, {"10", 102}, {"11", 102}}},
                    {"options", {{"1", 2}, {"10", 3}, {"11", 3}}},
                    {"method_data",
                     eostest::json::array({{{"records", {1, 6, 7, 8, 9, 10, 11}},
                                            {"eos", "PR"},
                                            {"code", 102},
                                            {"omega_a", eostest::kPr.omegaa},
                                            {"omega_b", eostest::kPr.omegab},
                                            {"kij", kij}}})}};
  return {{"name", "CONDENSATE"},
          {"components", comps},
          {"method_sets", eostest::json::array({set})},
          {"correlations", eostest::json::array({{{"type", 110}, {"set", 1}, {"entries", entries}}})},
          {"cases",
           eostest::json::array({{{"streams", eostest::json::array({{{"id", "FEEDPR"},
                                                                     {"method_set", 1},
                                                                     {"temperature", 300.0},
                                                                     {"pressure", 1000.0},
                                                                     {"flow", 1.0},
                                                                     {"composition", feed}}})}}})}};
}

}  // namespace condensate
