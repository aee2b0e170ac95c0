// TMCUBIC: the kernel of the two-parameter cubic equations of state
//   P = R T/(v - b) - a/((v - d1 b)(v - d2 b))
// for one phase, with the pseudo-root rule, and the root search it shares
// with the hexamer-association kernel (TMHEXAM).
//
// Units: T in K, P and Pref in kPa, a in kPa m6/kmol2, b in m3/kmol,
// R = 8.314471 kPa m3/(kmol K); every result is dimensionless.
//
// Levels (call.level): 1 Z and ln phi; 2 adds dZ/dT, dZ/dP, d ln phi/dT,
// d ln phi/dP, HR/RT and SR/R + ln(Pref/P); 3 adds CpR/R, CvR/R and
// (Cp - Cv)/R; 4 adds n d ln phi_i/dn_j (NC x NC, column by column,
// symmetric at a root of the cubic), n d(HR/RT)/dn_i and n dZ/dn_i. Outputs of
// a higher level are not touched at a lower one.
//
// Root choice: with three real roots the vapour (phase 1) takes the largest
// root in (B, B + 1], the liquid (phase 2) the smallest in [B, B + 1); with one
// real root both take it. A vapour at P <= 1e-6 kPa gets Z = 1. With the
// pseudo-root switch 0 a root that does not belong to the phase is replaced by
// a pseudo root (the root flag is then 0, and a liquid's ln phi carries the
// correction ln(P*/P)); any other switch keeps the root of the cubic. At a
// pseudo root every derivative is that of the values returned (the
// construction differentiated): CpR/R is d(T HR/RT)/dT at constant P,
// (Cp - Cv)/R is (Z + T dZ/dT)^2/(Z - P dZ/dP), and CvR/R their difference
// plus 1.
//
// Bad input ends the run with an abort report: T, P or b not a positive
// number, a or its derivatives not finite, d1 = d2 other than 0, or d1 or d2
// at 1 or above (the attractive denominator would vanish above b, so the cubic
// need have no root above B).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kvalfug/eosmix.h"

namespace kvalfug {

// The scalar inputs of a kernel call (arguments 13 to 20).
struct CubicCall {
  int32_t phase = 1;  // 1 vapour, 2 liquid
  int32_t level = 1;
  int32_t nc = 1;
  double p = 0.0;        // kPa
  double pref = 101.325;  // kPa, reference of the entropy result
  double d1 = 0.0, d2 = 0.0;
  double t = 0.0;  // K
};

// The outputs (arguments 21 to 34).
struct CubicOut {
  double z = 0.0, dzdt = 0.0, dzdp = 0.0;
  std::span<double> lnphi, dlnphidt, dlnphidp;
  std::span<double> dlnphidn;  // n d ln phi_i/dn_j, NC x NC
  double hr = 0.0;             // HR/RT
  double sr = 0.0;             // SR/R + ln(Pref/P)
  double cpr = 0.0, cvr = 0.0, cpmcv = 0.0;
  std::span<double> dhrdn, dzdn;  // n d(HR/RT)/dn_i, n dZ/dn_i
};

// A CubicOut bound to vectors of its own for n components (n x n for the
// composition derivatives of ln phi), for callers that keep none, or kept
// between calls and sized afresh by size(n) (all 0) for each.
struct CubicWork {
  CubicWork() = default;
  explicit CubicWork(std::size_t n) { size(n); }
  CubicWork(const CubicWork&) = delete;
  CubicWork& operator=(const CubicWork&) = delete;
  void size(std::size_t n) {
    for (auto* v : {&lnphi, &dlnphidt, &dlnphidp, &dhrdn, &dzdn}) v->assign(n, 0.0);
    dlnphidn.assign(n * n, 0.0);
    out = CubicOut{};
    out.lnphi = lnphi;
    out.dlnphidt = dlnphidt;
    out.dlnphidp = dlnphidp;
    out.dlnphidn = dlnphidn;
    out.dhrdn = dhrdn;
    out.dzdn = dzdn;
  }
  std::vector<double> lnphi, dlnphidt, dlnphidp, dlnphidn, dhrdn, dzdn;
  CubicOut out;
};

void TMCUBIC(const EosMix& mix, const CubicCall& call, CubicOut& out, int32_t pseudo_switch,
             int32_t& root_flag);

// The root search of the cubic f(Z) = Z^3 + c2 Z^2 + c1 Z + c0 whose physical
// roots lie above B: top is the upper end of the search range (B + 1, or B + O
// for the associating fluid) and ftop = f(top) (A, or A O); steptol the
// relative step tolerance (1e-15, or 1e-10); deflate_direct picks the
// deflated quadratic's constant: -c0/Z1, or Z1 (Z1 + c2) + c1. Returns the Z of
// the phase (1 vapour, 2 liquid).
double eos_cubic_root(double c2, double c1, double c0, double bb, double aa, double top, double ftop,
                      double steptol, bool deflate_direct, int32_t phase);

}  // namespace kvalfug
