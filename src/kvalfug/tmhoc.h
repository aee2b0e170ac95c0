// Second virial coefficients of the Hayden-O'Connell correlation with
// chemical association: the correlation (TMHOCB), the dimerisation
// equilibrium of strongly associating pairs (TMHOCDIMER) and the fugacity
// driver (TMHOCPHI).
//
// Units: Tc and T in K, Pc and P in kPa, mean radius of gyration in angstrom,
// dipole moment in debye, B in m3/kmol, R = 8.314471 kJ/(kmol K). Pair values
// are packed: the pair (i, j), i <= j, at i + j(j - 1)/2 (from 1), the own
// pair of i at i(i + 1)/2. Temperature derivatives are returned scaled:
// T dB/dT and T^2 d2B/dT2.
#pragma once

#include <cstdint>
#include <span>

namespace kvalfug {

// Per-component inputs (N each) and the packed association parameters eta.
struct HocInput {
  std::span<const double> mu, pc, rd, tc, eta;
};

// The seven packed vectors of pair parameters (NP each).
struct HocParams {
  std::span<double> d, mustar, dh, b0, eps, omega, a;
};

// The six packed B vectors: argument 13 (BF, or BF + BD without association),
// BD, and their scaled first and second temperature derivatives.
struct HocB {
  std::span<double> b, bd, tdb, tdbd, t2d2b, t2d2bd;
};

// TMHOCB: level 1 B, 2 adds first, 3 second derivatives. recompute 1 or 9
// rebuilds the parameters (and sets assoc to 1 when a pair has eta >= 4.49,
// else 0). status 1 on nonphysical input (negative sigma'^3 or eps', xi below
// -1): B and BD (and at level 2 their first derivatives) are zeroed over
// nclear entries.
void TMHOCB(const HocInput& in, int32_t level, int32_t recompute, int32_t nclear, int32_t n, double t,
            int32_t& status, int32_t& assoc, const HocB& b, const HocParams& par);

// TMHOCDIMER: the dimerisation constants K (with the pressure) and the true
// monomer fractions z by damped successive substitution (20 passes at most).
// mode 10 starts from the ln phi given; status is set to 1 on a negative constant.
void TMHOCDIMER(std::span<const double> bf, std::span<const double> bd, int32_t mode, int32_t n, double q,
                std::span<const double> y, std::span<double> k, int32_t& status, std::span<const double> lnphi,
                std::span<double> s, std::span<double> z, std::span<double> zprev, double& sigma, double tol,
                double ignore);

// Results of TMHOCPHI.
struct HocPhiOut {
  double bmix = 0.0, tdbmix = 0.0, t2d2bmix = 0.0;
  std::span<double> k;                      // NP, chemical path
  int32_t status = 0;
  std::span<double> lnphi, dlnphidt;        // N
  std::span<double> dlnphidp, dlnphidn;     // N and N x N: levels 3 and 4, plain path (may be empty)
  double rsigma = 1.0, drsigmadt = 0.0;     // 1/Sigma and its temperature derivative, chemical path
  std::span<double> s, z, zprev, dzdt, d2zdt2;  // N each
};

// TMHOCPHI: ln phi of the vapour y at T and P. assoc not 0 selects the
// chemical path. recompute as TMHOCB (and 10 warm-starts the dimerisation
// from out.lnphi). status 1, with ln phi 0, where TMHOCB or the dimerisation
// fails or where 1 + B P/(R T) is not positive (no vapour on the truncated
// equation).
void TMHOCPHI(const HocInput& in, const HocB& b, int32_t level, int32_t recompute, int32_t& assoc, int32_t nclear,
              int32_t n, double p, double t, std::span<const double> y, const HocParams& par, HocPhiOut& out);

}  // namespace kvalfug
