// The building blocks of the Chao-Seader and Grayson-Streed K-values: the
// pure-liquid fugacity coefficient correlation (CSPHI0COEF, ten coefficient
// sets), the regular-solution activity coefficients (REGSOLACT) and the
// Redlich-Kwong vapour mixing without interaction parameters (CSVAPMIX).
//
// Units: T in K, P and Pc in kPa, molar volumes in m3/kmol (times 1000 in
// the regular-solution term), solubility parameters in (cal/cm3)^0.5,
// R = 1.98721 cal/(mol K) in the regular-solution term.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "kvalfug/eosmix.h"

namespace kvalfug {

// Coefficients A0..A9 of log10 nu0 = A0 + A1/Tr + A2 Tr + A3 Tr^2 + A4 Tr^3
// + (A5 + A6 Tr + A7 Tr^2) Pr + (A8 + A9 Tr) Pr^2 - log10 Pr, by set m:
// 0 to 2 Grayson-Streed simple fluid, hydrogen, methane; 3 to 5 Chao-Seader
// simple fluid, hydrogen, methane; 6 to 9 further sets.
extern const std::array<std::array<double, 10>, 10> kCsSets;

// Pure-liquid ln nu0 and its first and second temperature derivatives
// (1/K, 1/K^2) of every component with type word t >= 0 (t = 100 m + 10 + u,
// u = 1 leaves the acentric term out); t < 0 gives 0 for all three. Under
// the code-120 flag a component with the acentric term and Tr > 2.5 takes
// the supercritical hydrogen-like value (the derivatives stay those of set
// m). The acentric term at Tr >= 1 is constant in T and adds nothing to the
// derivatives. A type word whose tens digit is not 1 or whose m is above 9 selects no
// set: its component is given no pure-liquid term (ln nu0 = 0). Status 0.
// `unused` is not written.
void CSPHI0COEF(int32_t& status, int32_t nc, double p, double t, std::span<double> lnnu,
                std::span<double> dlnnu, std::span<double> d2lnnu, std::span<double> unused,
                std::span<const double> omega, std::span<const double> pc, std::span<const double> tc,
                std::span<const int32_t> types, int32_t code120);

// Regular-solution (Scatchard-Hildebrand) activity coefficients: ln gamma,
// d ln gamma/dT and, when ld = nc, the symmetric matrix d ln gamma_i/dx_j
// (ld x nc, column by column); otherwise only its first element is set, to 0.
// Variant 10 adds the Flory-Huggins combinatorial term to ln gamma. Status 0.
void REGSOLACT(int32_t& status, int32_t ld, int32_t nc, double t, std::span<const double> x,
               std::span<double> lngam, std::span<double> dlngamt, std::span<double> dlngamx,
               std::span<const double> delta, int32_t variant, std::span<const double> v);

// Redlich-Kwong mixing without interaction parameters into the mixture
// block TMCUBIC takes (level 1 to 4 as there): with s_i = sqrt(a_i),
// a = (sum y s)^2, b = sum y b_i; b does not depend on T. The spans of mix
// must hold NC (NC x NC for the matrices) values.
void CSVAPMIX(std::span<const double> sqrta, std::span<const double> dadt, std::span<const double> d2adt2,
              std::span<const double> b, int32_t level, int32_t nc, std::span<const double> y, EosMix& mix);

}  // namespace kvalfug

namespace kvalfug {

// Inputs of KCHAOS: the K method data (sections S0..S7 of NC values: sqrt of
// the Redlich-Kwong critical attraction parameters, co-volumes b (m3/kmol),
// omega, Tc (K), Pc (kPa), liquid volume V (m3/kmol), solubility parameter,
// the alternative solubility parameters of code 120), the type words, and
// per component the library number (below 1 a pseudo-component), Tb (K) and
// the molecular weight. Code 120 writes the estimated acentric factors of
// pseudo-components into S2 and uses a temperature-dependent water solubility
// parameter for the call (S6 is given back as it was).
struct KChaosIn {
  int32_t nc = 0;
  double t = 0.0;
  double pw = 0.0;  // pressure of the vapour calculation, kPa
  double p = 0.0;   // kPa
  int32_t deriv = 0;  // condensed derivative code 100 c + d
  int32_t u = 1;      // 0 the estimate: K = nu0 only
  std::span<const double> x, y;
  int32_t code = 103;
  int32_t waterpos = 0;
  std::span<double> rdata;
  std::span<const int32_t> types, libnum;
  std::span<const double> tb, mw;
  int32_t pseudo_switch = 1;  // ISEUDI of the single-component and mixture cubic roots
};
// K work vectors it fills: LNPHIL (vapour ln phi on return with u > 0, else
// the second derivative of ln nu0), LNPHIV (d ln phiV/dT), DLNPHIVP,
// DLNPHIVY (NC x NC) and DLNGAMX (NC x NC).
struct KChaosWork {
  std::span<double> lnphil, lnphiv, dlnphivp, dlnphivy, dlngamx;
};
// K (NC), dK/dT and dK/dP (in: the caller's start values, -1/P; out); zv the
// vapour Z. ln K is capped at 70.
void KCHAOS(const KChaosIn& in, std::span<double> k, std::span<double> dkdt, std::span<double> dkdp, double& zv,
            const KChaosWork& w);

}  // namespace kvalfug
