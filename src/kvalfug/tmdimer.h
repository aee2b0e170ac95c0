// TMDIMER (method code 123): the chemical theory of vapour dimerisation. The
// true species, the monomers of every component and the dimers of every pair
// (i, j), i <= j, form an ideal gas; each dimer is in equilibrium with its
// monomers through K_ij = 101.325 x 10^(A_ij + B_ij/T) (1/atm; A + B/T is
// log10 of the constant in 1/kPa), held at 1e250 at most. A pair whose A and
// B are both below 1e-30 in magnitude does not dimerise; a cross pair whose
// constant is below 1e-30 takes 2 sqrt(K_ii K_jj).
//
// Units: T in K, P in kPa; all results dimensionless. A and B (NP = NC(NC+1)/2
// each) are packed like the constants, by rows of the upper triangle: (1,1),
// (1,2) ... (1,NC), (2,2) ... Levels: 1 ln phi and Z (the true moles per
// apparent mole); 2 adds d ln phi/dT (1/K), HR/RT and SR/R (against the ideal
// gas at 101.325 kPa); 3 adds CpR/R, CvR/R and (Cp - Cv)/R. The temperature
// and pressure derivatives are central and one-sided differences over 0.5 %
// of T and P. The vapour only.
//
// Bad input ends the run with an abort report: NC below 1, T or P not a
// positive number, a composition with a non-number or a zero sum, A or B not
// finite, a level outside 1 to 3, work areas too short.
#pragma once

#include <cstdint>
#include <span>

namespace kvalfug {

struct DimerOut {
  std::span<double> lnphi, dlnphidt;  // NC each
  double z = 0.0, hr = 0.0, sr = 0.0, cpr = 0.0, cvr = 0.0, cpmcv = 0.0;
};

// method is handed to the equilibrium solution (callers pass 2). iw: 2 NC
// integers; w: NP + 4 NC + NC^2 reals (the constants, the solver's work, phi
// at T + dT and at T - dT).
void TMDIMER(double t, double p, int32_t method, int32_t nc, std::span<const double> y, std::span<int32_t> iw,
             std::span<double> w, std::span<const double> a, std::span<const double> b, int32_t level,
             DimerOut& out);

}  // namespace kvalfug
