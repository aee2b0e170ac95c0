// The sweep's own thermodynamics, written independently of the library:
// the cubic equations (Peng-Robinson, Soave-Redlich-Kwong) and the liquid
// activity models (NRTL, Wilson, UNIQUAC) with an ideal vapour. The cubic
// is also the flash tests' reference (tests/flashdrv/cubicpoint.h).
#pragma once

#include <string>
#include <vector>

#include "flashsweep/request.h"

namespace flashsweep {

// A cubic equation of state over its components: Peng and Robinson (1976,
// pr) or Soave (1972), with the critical constants, acentric factors and a
// constant k_ij, van der Waals mixing, R = 8.314471.
struct Cubic {
  Vec tc, pc, omega;     // K, kPa
  std::vector<Vec> kij;  // symmetric, zero diagonal
  bool pr = true;
  // The equation's constants: Z^3 + ((d1 + d2 - 1) B - 1) Z^2 + ... has
  // the attraction term a / ((v + d1 b)(v + d2 b)); Omega_a and Omega_b of
  // tests/kvalfug/data/cubic_systems.json; kappa(omega) of alpha = (1 +
  // kappa (1 - sqrt(T / Tc)))^2.
  double d1() const;
  double d2() const;
  double omegaa() const;
  double omegab() const;
  double kappa(double w) const;
  // Wilson's K-value estimate of component i at t (K), p (kPa).
  double wilson(std::size_t i, double t, double p) const;
};

// A system's independent model. A cubic set (activity false) is its
// cubic equation; an activity set carries the liquid model's parameters
// and the vapour pressures. llmethod says whether the set has a
// liquid-liquid method (a second liquid may form), freewater the index of
// water where it leaves as a pure phase (-1 none; the hydrocarbon phases
// are then formed without it, lnphidry).
struct Model : Cubic {
  enum Liquid { Nrtl, Wilson, Uniquac };
  bool activity = false;
  std::vector<std::string> names;  // component ids (activity sets)
  Liquid liquid = Nrtl;
  // NRTL: tau_ij = a_ij / T (a in K), G_ij = exp(-alpha_ij tau_ij).
  // Wilson: Lambda_ij = v_j / v_i exp(-a_ij / T). UNIQUAC: tau_ij =
  // exp(-a_ij / T) with r and q.
  std::vector<Vec> a, alpha;
  Vec volume, r, q;
  // Vapour pressure ln(Psat / kPa) = ln(factor) + c0 + c1 / T + c2 ln T
  // + c3 T^c4 (DIPPR equation 101), one row of five per component.
  // Below tmin and above tmax ln Psat goes on straight in 1/T.
  std::vector<Vec> vp;
  Vec vpfactor, vptmin, vptmax;
  bool llmethod = false;
  int freewater = -1;
};

// A cubic model: Peng-Robinson (pr) or Soave-Redlich-Kwong.
Model cubicmodel(bool pr, Vec tc, Vec pc, Vec omega, std::vector<Vec> kij);

// An activity model from a database builder's description (JSON text) with
// one method set: its K-value code (401 NRTL, 403 UNIQUAC, 404 Wilson), the
// liquid-liquid code at position 2, the type 1001 vapour pressures.
Model activitymodel(const std::string& description_json);

// ln phi of composition x at t (K), p (kPa) as a phase of kind 0 (vapour)
// or 1 (liquid): the cubic on its root of lowest Gibbs energy for either;
// an activity set 0 for the vapour and ln gamma_i + ln(Psat_i / p) for the
// liquid. z receives the compressibility factor (1 for the ideal vapour,
// NAN for an activity liquid).
Vec lnphi(const Model& m, const Vec& x, double t, double p, int kind, double* z = nullptr);

// The real roots of Z^3 + c2 Z^2 + c1 Z + c0 = 0 (Cardano; one root where
// the discriminant is positive, else three), each polished by three Newton
// steps, in the order Cardano gives them.
Vec cubicroots(double c2, double c1, double c0);

// The cubic's ln phi on a given root: -1 the smallest, +1 the largest above
// B, 0 the one of lowest Gibbs energy; z receives that root. Without a
// root above B every entry and z are NAN.
Vec lnphiroot(const Cubic& m, const Vec& x, double t, double p, int root, double* z = nullptr);

// ln phi of a hydrocarbon phase x of kind 0 or 1 of a set with free water
// (m.freewater the water's index) as the library forms it: the phase
// without its water, its fractions scaled to sum 1; a vapour at its
// hydrocarbons' partial pressure p (1 - x_w), a liquid at p. x_i phi_i p is
// then component i's fugacity in the phase. The water's entry is NAN: its
// amount in a hydrocarbon phase comes from a solubility correlation and
// the steam tables, not from the equation.
Vec lnphidry(const Model& m, const Vec& x, double t, double p, int kind);

// The cubic's enthalpy (kJ/kmol) and entropy (kJ/(kmol K)) of x at t, p
// less its ideal gas's at the same t and p, on the root as lnphiroot:
// H - H* = RT (Z - 1) + (T a' - a)/(b (d1 - d2)) ln((Z + d1 B)/(Z + d2 B)),
// S - S* = R ln(Z - B) + a'/(b (d1 - d2)) ln((Z + d1 B)/(Z + d2 B)).
struct Departure {
  double h = 0.0, s = 0.0;
};
Departure departure(const Cubic& m, const Vec& x, double t, double p, int root = 0);

// Wilson's K-value estimate of component i (a cubic set's Cubic::wilson;
// an activity set uses Psat_i / p).
double wilsonk(const Model& m, std::size_t i, double t, double p);

// An activity set's vapour pressure of component i at t (kPa).
double psat(const Model& m, std::size_t i, double t);

// An activity set's ln gamma of the liquid x at t.
Vec lngamma(const Model& m, const Vec& x, double t);

}  // namespace flashsweep
