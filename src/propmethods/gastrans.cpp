// Gas viscosity and thermal conductivity from pseudo-critical constants:
// SRKDENS (the density they are evaluated at), GASVISC and GASCOND
// (Stiel-Thodos dilute and dense-gas terms) and their mixture forms.
#include <cmath>

#include "numerics/cubicroots.h"
#include "propmethods/transcomp.h"
#include "propmethods/transkern.h"

namespace propmethods {

// The mixture forms average the component constants over the composition, derive a density from a
// two-constant cubic equation of state, and pass both to the pure-gas correlations. Each
// correlation adds a density-dependent term to a dilute-gas term that depends on temperature
// alone. The density must be in the reciprocal unit of the critical volume, because their product
// is used as the reduced density.
double SRKDENS(double tc, double pc, double t, double p) {
  const double tr = t / tc;
  const double pr = p / pc;
  // Tr to the power 2.5 is the Redlich-Kwong temperature dependence, so no acentric factor is
  // needed.
  const double a = 0.42748023354 * pr / std::pow(tr, 2.5);
  const double b = 0.086640349965 * pr / tr;
  double z = 1.0, z2 = 0.0, z3 = 0.0;
  int32_t nroot = 0;
  // Solves Z^3 - Z^2 + (a - b - b^2) Z - a b = 0; only the first root enters the density.
  numerics::CUBICROOTS(1, -1.0, a - b - b * b, -a * b, z, z2, z3, nroot, 1, 0.5, 1e-6);
  return p / (8.314471 * t * z);
}

double GASVISC(double t, double tc, double pc, double vc, double mw, double rho) {
  const double tr = t / tc;
  const double xi = std::pow(tc, 0.16667) / (std::sqrt(mw) * std::pow(pc / 101.325, 0.66667));
  const double mu0 =
      (4.61 * std::pow(tr, 0.618) - 2.04 * std::exp(-0.449 * tr) + 1.94 * std::exp(-4.058 * tr) + 0.1) / 10000.0 /
      xi;
  double rr = rho * vc;
  // Caps the exponentials below: a product of 3.0 is evaluated as 2.8.
  if (rr > 2.8) rr = 2.8;
  // At zero density both exponentials are 1 and cancel, leaving mu0.
  return (mu0 + 1.08e-4 * (std::exp(1.439 * rr) - std::exp(-1.11 * std::pow(rr, 1.858))) / xi) / 1000.0;
}

double GASCOND(double t, double mw, double tc, double pc, double vc, double rho) {
  const double tr = t / tc;
  const double zc = pc * vc / (8.314471 * tc);
  const double g = std::pow(tc, 0.16667) * std::sqrt(mw) / std::pow(pc / 101.325, 0.66667);
  double grp;
  // Neighbouring branches nearly meet at their limits, about 0.95 at 16, 5.0 at 38 and 15.0 at 71,
  // so changing one alone introduces a jump.
  if (mw <= 16.0)
    grp = 0.00329327 * mw * mw + 0.0066827 * mw;
  else if (mw <= 38.0)
    grp = 0.0032576 * mw * mw + 0.0081818 * mw - 0.01485;
  else if (mw <= 71.0)
    grp = 0.00111716 * mw * mw + 0.1812596 * mw - 3.50105;
  else
    grp = 0.4054 * mw - 13.784;
  const double k0 = 241.9 *
                    (1e-5 * grp * (1.191 * tr * tr - 0.152 * tr - 0.039 * tr * tr * tr) +
                     9.96e-5 * (std::exp(0.0464 * tr) - std::exp(-0.2412 * tr))) /
                    g;
  double rr = rho * vc;
  if (rr > 2.8) rr = 2.8;
  double d;
  // A reduced density of exactly 2.0 takes the middle form.
  if (rr > 2.0)
    d = 2.976e-8 * (std::exp(1.155 * rr) + 2.016);
  else if (rr > 0.5)
    d = 1.31e-7 * (std::exp(0.67 * rr) - 1.069);
  else
    d = 1.4e-7 * (std::exp(0.535 * rr) - 1.0);
  return 1.73074 * (k0 + 241.9 * d / (std::pow(zc, 5) * g));
}

namespace {

// Pseudo-critical mixture of y: M, Tc, Pc, Vc (all 1.0 when Vc averages to 0
// or less) and its SRKDENS density at T, P.
struct GasPseudo {
  double m, tc, pc, vc, rho;
};

GasPseudo gaspseudo(double t, double p, std::span<const double> y) {
  GasPseudo g{};
  g.m = transsum(y, [](auto c) { return c(kCompMw); });
  g.vc = transsum(y, [](auto c) { return c(kCompVc); });
  const double zc = transsum(y, [](auto c) { return c(kCompZc); });
  g.tc = transsum(y, [](auto c) { return c(kCompTc); });
  if (g.vc > 0.0) {
    // Pc follows from the averaged Zc rather than being averaged itself, so GASCOND recovers that
    // same Zc from Pc, Vc and Tc.
    g.pc = 8.314471 * g.tc * zc / g.vc;
  } else {
    g.m = g.pc = g.vc = g.tc = 1.0;
  }
  g.rho = SRKDENS(g.tc, g.pc, t, p);
  return g;
}

}  // namespace

double GASVISCMIX(double t, double p, std::span<const double> y, int32_t& /*status*/) {
  const GasPseudo g = gaspseudo(t, p, y);
  return GASVISC(t, g.tc, g.pc, g.vc, g.m, g.rho);
}

double GASCONDMIX(double t, double p, std::span<const double> y, int32_t& /*status*/) {
  const GasPseudo g = gaspseudo(t, p, y);
  // The molar mass goes second here but fifth in GASVISC; all are doubles, so a swap would still
  // compile.
  return GASCOND(t, g.m, g.tc, g.pc, g.vc, g.rho);
}

}  // namespace propmethods
