// TMHARDSPH (SAFT: hard spheres, chain through ln g, Chen-Kreglewski
// dispersion) and TMHARDSPH2 (perturbed hard-sphere chain: hard spheres,
// chain linear in g, van der Waals attraction): one phase of a mixture of
// chains at T and P, with its packing fraction from the root search.
//
// Units: T in K, P and Pref in kPa; every result dimensionless, derivatives
// per K and per kPa. Method data: SAFT e (packed pair energies u0/k, K),
// sigma (packed pair diameters in 4 A; the pure entries size the segments, all
// entries weight the dispersion mixing rule by their cube), m (segments per
// molecule), c (per component the e/k of u/k = (u0/k)(1 + e/kT), K);
// perturbed chain eps (packed, K, positive), sigma (packed, 4 A), m. Pair
// arrays hold b (64 A^3), the energy group (u/kT or a/kT) and for each
// T d/dT and T^2 d2/dT2; they are refreshed by the pair routine at the first
// call and whenever T* = T/400 differs from both the shared cached value and
// the T* the record area last saw (so that a call of one kernel never leaves
// another area stale); after a refresh the kernel stores T* as the shared
// cached value.
//
// Levels: 1 Z and ln phi (every component; an absent one gets its value at
// infinite dilution); 2 adds dZ/dT and dZ/dP at constant P and T, d ln phi/dT,
// d ln phi/dP, HR/RT, SR/R (against the ideal gas at Pref), T dmu_i/dT and
// rho dmu_i/drho; 3 adds CvR/R and CpR/R; 4 adds d(nZ)/dn_i at constant T and
// V and n d ln phi_i/dn_j at constant T and P (column j, entries only where
// both components are present). Outputs of a higher level are not written.
//
// Root: the packing fraction of the phase (1 vapour, 2 liquid) from TMHSROOT
// with its fallbacks; a solution with Z <= 0 reports Z = 1 (vapour) or 1e-6
// (liquid), the derivative terms keeping the model's values. A composition
// with no component present gives Z = 1 and ln phi = 0 with zero
// derivatives. T not a positive number, P below 0, NC outside 1..300 or
// areas too short end the run with an abort report.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvalfug {

// The cached reduced temperature shared by the hard-sphere-chain kernels.
struct HscTCache {
  double tstar = 0.0;
};
inline HscTCache HSCTCACHE{};
// What the two-phase flash does when it starts: forget the cached T*.
void HSCTRESET();

// Work of the kernels, grown to the largest mixture seen: the contact-value
// size factors b_ii^(2/3), b_ii^e and (b_ii b_jj/b_ij)^e as functions of ln T
// (value, first and second derivative) for the call in progress; and the
// pair sums of the Helmholtz energy, quadratic forms in the mole numbers at
// fixed temperature: form k of component i (W_k y)_i in wn[k NC + i] and
// y W_k y in tot[k].
struct HscWork {
  std::vector<double> comp, pair, wn, tot;
};
inline HscWork HSCWORK{};

struct HscCall {
  double t = 0.0, p = 0.0, pref = 101.325;
  int32_t nc = 1;
  int32_t np = 1;  // pair positions of the arrays, NCP(NCP + 1)/2 with NCP >= NC
  int32_t phase = 1;
  int32_t level = 1;
  std::span<const double> y;  // composition (NC)
};

// Method data as the callers cut it: d1 = e or eps, sigma, m, and (SAFT only)
// the e/k of the dispersion energy c.
struct HscData {
  std::span<const double> d1, sigma, m, c;
};

// The temperature-dependent pair arrays (NP each), kept by the caller.
struct HscPairs {
  std::span<double> b, tb, ttb, e, te, tte;
};

struct HscOut {
  double z = 1.0, dzdt = 0.0, dzdp = 0.0, hr = 0.0, sr = 0.0, cvr = 0.0, cpr = 0.0;
  std::span<double> lnphi, dlnphidt, dlnphidp;
  std::span<double> dlnphidn;  // NC x NC
  std::span<double> dnzdn, ti, ri;
};

// rec: the parameter record area, at least 4 + 2 NC + 3 NP reals (SAFT) or
// 4 + 2 NC + 2 NP (perturbed chain).
void TMHARDSPH(const HscCall& call, const HscData& data, const HscPairs& pairs, HscOut& out, std::span<double> rec);
void TMHARDSPH2(const HscCall& call, const HscData& data, const HscPairs& pairs, HscOut& out,
                std::span<double> rec);

// Largest component count of the kernels.
inline constexpr int32_t kHscMaxComp = 300;

// Reduced pressure per kPa: 64 A^3 / (k 400 K).
inline constexpr double kHscPstar = 1.1588643708597759e-5;

}  // namespace kvalfug
