// TMVIRHOC (method code 115): the vapour as the virial equation truncated
// after B, with B of the Hayden-O'Connell correlation and, when a pair of the
// mixture associates strongly (some eta of at least 4.49), the chemical
// theory of dimerisation; its Z, dZ/dT and dimensionless departures.
//
// Units: T in K, P in kPa, B in m3/kmol, R = 8.314471 kPa m3/(kmol K); every
// result is dimensionless (dZ/dT and d ln phi/dT per kelvin). Levels: 1 Z
// and ln phi; 2 adds dZ/dT, d ln phi/dT, HR/RT and SR/R (against the ideal gas
// at 101.325 kPa); 3 adds CpR/R, CvR/R and (Cp - Cv)/R (the associating form
// leaves CvR/R at 0); 4 also (Z - 1)/P and, without association, d ln phi/dP
// and the composition matrix d(n ln phi_i)/dn_j (row i at i NC). The vapour only.
//
// Stored method data: eta (NP, packed), then the dipole moments (debye),
// critical pressures (kPa), mean radii of gyration (angstrom) and critical
// temperatures (K), NC each.
//
// Bad input ends the run with an abort report: NC below 1, T or P not a
// positive number, a composition with a non-number or a zero sum, data not
// finite, a critical temperature or pressure that is not positive, a level
// outside 1 to 4, work vectors too short. Nonphysical correlation input
// (a negative sigma'^3 or eps', xi below -1), a negative dimerisation
// constant or a state beyond the truncated equation (1 + B P/(R T) not
// positive, where Z would be; on the chemical path B of the true species)
// gives status 1 with Z = 0 and zero departures, as the callers expect.
#pragma once

#include <cstdint>
#include <span>

#include "kvalfug/tmhoc.h"

namespace kvalfug {

struct VirHocOut {
  int32_t status = 0;
  double zt = 1.0;  // true-to-apparent mole ratio
  double z = 0.0, dzdt = 0.0, zm1p = 0.0;
  std::span<double> lnphi, dlnphidt, dlnphidp, dlnphidn;
  double hr = 0.0, sr = 0.0, cpr = 0.0, cvr = 0.0, cpmcv = 0.0;
};

// data: the stored method data (NP + 4 NC). recompute: as TMHOCB's (1 or 9
// recompute the coefficients). parea: 7 NP + NC reals (the six B vectors,
// the constants, the monomer fractions); work: 7 NP + 6 NC reals.
void TMVIRHOC(std::span<const double> data, int32_t level, int32_t recompute, int32_t nc, double p, double t,
              std::span<const double> y, VirHocOut& out, std::span<double> parea, std::span<double> work);

}  // namespace kvalfug
