// The virial vapour method (method code 210): second virial coefficients of
// the Pitzer-Curl correlation with the polar and association terms of
// O'Connell and Prausnitz (VIRIALPC), and the fugacity front end of the
// equation truncated after B (VIRIALFV, with VIRBMIX and VIRLNPHI).
//
// Units: T and Tc in K, Pc and P in kPa, Vc and B in m3/kmol, dipole moment
// in debye, R = 8.314471 kPa m3/(kmol K). Pair results are packed by rows of
// the lower triangle: pair (i, j), j <= i, at i(i - 1)/2 + j (from 1);
// NP = NC(NC + 1)/2.
#pragma once

#include <cstdint>
#include <span>

namespace propmethods {

// The six blocks of method code 210, NC values each.
struct VirialData {
  std::span<const double> vc, tc, pc, omega, mu, eta;
};

// B, dB/dT and d2B/dT2 of every pair at T (NP values each). Bad input ends the
// run with an abort report: NC below 1, T not a positive number, a component
// whose Tc, Pc or Vc is not a positive number, short vectors.
void VIRIALPC(const VirialData& d, int32_t nc, double t, std::span<double> b, std::span<double> dbdt,
              std::span<double> d2bdt2);

// Bm = sum_ij y_i y_j B_ij and the same sums of the two derivatives.
void VIRBMIX(std::span<const double> b, std::span<const double> dbdt, std::span<const double> d2bdt2, int32_t nc,
             std::span<const double> y, double& bm, double& dbm, double& d2bm);

// ln phi_i = P/(R T) (2 sum_j y_j B_ij - Bm), d ln phi_i/dT (1/K), Z = 1 + P Bm/(R T) and dZ/dT (1/K).
void VIRLNPHI(std::span<const double> b, double bm, std::span<const double> dbdt, double dbm, int32_t nc, double p,
              double t, std::span<const double> y, std::span<double> lnphi, std::span<double> dlnphidt, double& dzdt,
              double& z);

// The fugacity front end: coefficients into the three work arrays (NP each),
// then the mixture coefficient, ln phi, d ln phi/dT, Z and dZ/dT of the vapour
// y (used as given) at T and P. Bad input as VIRIALPC, and also P not a
// positive number or a composition with a negative value or a zero sum.
void VIRIALFV(const VirialData& d, std::span<const double> y, int32_t nc, double p, double t,
              std::span<double> lnphi, std::span<double> dlnphidt, double& z, double& dzdt, std::span<double> b,
              std::span<double> dbdt, std::span<double> d2bdt2);

}  // namespace propmethods
