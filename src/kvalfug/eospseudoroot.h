// The pseudo-root rule of the cubic kernel (TMCUBIC): a root of the cubic
// that does not belong to the requested phase is replaced by a density on
// the isotherm continued past the point where its slope dP/drho falls to a
// target; with the derivatives of the result.
#pragma once

#include <cstdint>

namespace kvalfug {

// The result of the rule. When used, z is P/(rho_ps R T) of the pseudo
// density and lncorr the correction ln(P*/P) that every ln phi of a liquid
// carries (0 for a vapour). Derivatives of z and lncorr: *t along T at
// constant P (a and b moving with T by their temperature derivatives), *p
// along P, *a and *b along a and b at constant T and P. The composition
// derivative n d/dn_i of either is then *a (abar_i - a) + *b (bbar_i - b).
struct PseudoRoot {
  bool used = false;
  double z = 0.0, lncorr = 0.0;
  double zt = 0.0, zp = 0.0, za = 0.0, zb = 0.0;
  double ct = 0.0, cp = 0.0, ca = 0.0, cb = 0.0;
};

// The rule for the root zroot of the cubic of phase (1 vapour, 2 liquid) at
// t (K) and p (kPa), a and b the mixture parameters with their temperature
// derivatives dadt and dbdt, d1 and d2 the equation's constants, omegab its
// Omega_b (0: no critical-volume estimate, the slope test alone applies).
// derivatives false leaves the derivative fields 0.
PseudoRoot eos_pseudo_root(int32_t phase, double t, double p, double a, double dadt, double b, double dbdt, double d1,
                           double d2, double omegab, double zroot, bool derivatives);

}  // namespace kvalfug
