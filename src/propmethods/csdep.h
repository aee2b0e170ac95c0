// The generalized corresponding-states departures of methods 201 and 215 to
// 218: the pseudo-critical mixing rules (CSMIXDOT, CSMIXSQRT, CSMIXSQRT2,
// CSMIXVCTC, CSMIXZCPC), the bilinear table look-up (TABINT2D), the
// enthalpy departure (CSDEPARTURE) and the entropy departure terms
// (REDPOLYTAB), with the tables of cstables.h.
//
// Units: T and critical temperatures in K, pressures in kPa, volumes in
// m3/kmol, R = 8.314471 kPa m3/(kmol K). Method data of the codes: six
// blocks of NC values, block 1 Tc, 2 Pc, 3 acentric factor w, 4 to 6 derived
// per code (216: Vc, Zc, Vc^(1/3); 201: sqrt(Pc), (Tc/Pc)^(1/3); 218:
// sqrt(Tc), Vc^(1/3)). No division is guarded in the mixing rules: they are
// reached only with a normalised composition of the method's components.
#pragma once

#include <cstdint>
#include <span>

namespace propmethods {

using Vec = std::span<const double>;

// Code 215 (Kay): Pcm = sum y Pc, Tcm = sum y Tc.
void CSMIXDOT(int32_t nc, Vec pc, double& pcm, Vec tc, double& tcm, Vec y);
// Code 216: a volume rule with the pressure-dependent exponent
// v = 2.43 - 0.74 (P Tk)/(T Pk) limited to [1, 2.2]; vc, zc and vc3 are
// blocks 4, 5 and 6. p in kPa, t in K.
void CSMIXSQRT(int32_t nc, Vec pc, double& pcm, double p, Vec tc, double& tcm, double t, Vec vc, Vec vc3,
               double& vm, Vec y, Vec zc);
// d ln Tcm/dT (= d ln Pcm/dT) of CSMIXSQRT's rule, whose exponent follows T
// (0 where the exponent is held at a limit): a central difference over 1e-5 T.
double csmixsqrtdlnt(int32_t nc, Vec pc, double p, Vec tc, double t, Vec vc, Vec vc3, Vec y, Vec zc);
// Code 217: J = (1/3) sum y Tc/Pc + (2/3)(sum y sqrt(Tc/Pc))^2,
// K = sum y Tc/sqrt(Pc); Tcm = K^2/J, Pcm = Tcm/J (components y >= 1e-10).
void CSMIXSQRT2(int32_t nc, Vec pc, double& pcm, Vec tc, double& tcm, Vec y);
// Code 201: sqrtpc and cbrt (block 4 sqrt(Pc), block 5 (Tc/Pc)^(1/3)).
void CSMIXVCTC(int32_t nc, Vec pc, double& pcm, Vec sqrtpc, Vec tc, double& tcm, double& vm, Vec cbrt, Vec y);
// Code 218 (the Lee-Kesler rules): sqrttc and vc3 (block 4 sqrt(Tc), block 5
// Vc^(1/3)); Pcm = (0.2905 - 0.085 wm) R Tcm/Vm.
void CSMIXZCPC(int32_t nc, double wm, double& pcm, Vec tc, double& tcm, Vec sqrttc, Vec vc3, double& vm, Vec y);

// Bilinear interpolation, extrapolated linearly from the edge cells, in a
// table of n1 x n2 values (column by column) over the descending Tr grid
// g1 and the ascending grid g2 of the second coordinate x2: value and its
// derivatives in x2 and in Tr. Status 1 (all outputs 0) when n1 or n2 is
// below 2.
void TABINT2D(double& dx2, double& dtr, double& value, int32_t& status, int32_t n1, int32_t n2, Vec values,
              double x2, Vec g2, double tr, Vec g1);

// The enthalpy departure of a phase (1 vapour, 2 liquid) by code 201, 215,
// 216, 217 or 218 (another code mixes nothing: Tcm = Pcm = 0): wm, Pr, Tr,
// dep = (H - Hig)/(R T) and ddep = d((H - Hig)/R)/dT (dimensionless, with
// the change of code 216's pseudo-critical constants with T; not written when
// Pr < 1e-6, where dep is 0). Status 0, or 1 for a table with
// fewer than two grid points. rlen is not used. rdata shorter than six
// blocks of nc values (a set stored without its method data) ends the run.
void CSDEPARTURE(int32_t phase, int32_t nc, int32_t code, Vec rdata, int32_t rlen, Vec y, double t, double p,
                 double& wm, double& pr, double& tr, double& dep, double& ddep, int32_t& status);

// The entropy departure terms: s1 = (S0 - S)/R = S0 + wm S1 (ideal gas at the
// same T and P) and out = b - s1 (out = 0 and s1 untouched when Pr < 0.001).
void REDPOLYTAB(double& s1, double b, double& out, int32_t& status, int32_t phase, double wm, double pr, double tr);

}  // namespace propmethods
