// The Chao-Seader component enthalpies of method 202: per-component
// enthalpies and heat capacities (CSHCOMP), with the petroleum-fraction
// correlations for pseudo-components: the Watson-Nelson liquid heat
// capacity (PETLIQENTH), Kistiakowsky's latent heat (LATENTHEAT) and the
// vapour heat-capacity integral by Watson factor (CPINTEGRAL).
//
// Units at CSHCOMP: T in K, P in kPa, enthalpy kJ/kmol, heat capacity
// kJ/(kmol K). PETLIQENTH returns kJ/kmol and kJ/(kmol K); LATENTHEAT and
// CPINTEGRAL work in cal/mol and cal/(mol K) with temperatures converted to
// degrees F inside (t = 1.8 T - 459.67).
#pragma once

#include <cstdint>
#include <span>

namespace propmethods {

// Latent heat (cal/mol) at T (K) by Kistiakowsky's rule,
// lambda = T (8.75 + 1.98721 ln T). Status 0, or 2 (lambda untouched) when
// T <= 0.
int32_t LATENTHEAT(double t, double& lambda);

// Vapour heat of molecular weight m between t1 and t2 (K): dh (cal/mol,
// the integral of Cp dt over degrees F divided by 1.8) and cp at t2
// (cal/(mol K)), interpolated (outside 10 to 13 extrapolated) in the Watson
// factor kw. Result 0.
int32_t CPINTEGRAL(double m, double& dh, double& cp, double t1, double t2, double kw);

// Pseudo-component enthalpy (above liquid at 32 F) and heat capacity,
// kJ/kmol and kJ/(kmol K): liquid (phase 2) at T; vapour (phase 1) as liquid
// to the boiling point tb, latent heat there, vapour heat from tb to T. A
// boiling point at or below 0 K has no latent heat: nothing is added for it.
// Result 0.
int32_t PETLIQENTH(double m, double& cp, double& h, int32_t phase, double sg, double tb, double t, double kw);

// Inputs of CSHCOMP. Method data: rdata from element 1 (the corresponding-
// states block of length k, sections Tc, Pc, omega), extra = the real data
// from element k + 1 (NC values each: solubility parameter, liquid molar
// volume m3/kmol, Watson factor, specific gravity, Tb), types the
// liquid-correlation type words.
struct CsHcompIn {
  int32_t phase = 1;  // 1 vapour, 2 liquid
  int32_t nc = 0;
  double p = 0.0;  // water-free pressure for the vapour, P for the liquid
  double t = 0.0;
  int32_t code = 217;  // mixing rule of the vapour departure
  std::span<const double> mw, cpig, hig, x, rdata, extra;
  std::span<const int32_t> libnum, types;
  int32_t k = 0;
};

// Per-component h (kJ/kmol) and cp, the vapour departure d1 = (H - Hig)/(RT)
// and its temperature term d2 (zero for the liquid). work must hold 4 NC
// values for the liquid (status 2 otherwise, per-component values left as
// the ideal-gas or pseudo-component values). Status of CSDEPARTURE for the
// vapour, else 0.
void CSHCOMP(const CsHcompIn& in, double& d1, double& d2, std::span<double> cp, std::span<double> h,
             std::span<double> work, int32_t& status);

}  // namespace propmethods
