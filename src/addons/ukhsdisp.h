// UKHSDISP: the dispatch of the user-added thermodynamic methods (codes 901
// to 915) for their K-value, enthalpy, entropy and density requests: the
// interface area USERADDCOM filled from the caller's state, the user
// routine chosen by the code modulo 100 called, its status checked. The
// K-values come back in USERADDCOM (RUSER1 the K-values, RUSER2 their
// temperature derivatives); an enthalpy or entropy comes back in the
// caller's results, a density as compressibility factors.
#pragma once

#include <cstdint>
#include <span>

namespace addons {

// The user routines UKHS1 to UKHS15 (no arguments: they read and write
// USERADDCOM and USERADD50). The table starts with the library's own bodies
// (ukhsdemo.h); a client replaces them through UKHSSET
// (include/mevlon511_useradd.h). An empty entry stands for a routine not
// supplied: the placeholder report, which ends the run with numbered
// message 1700010034 naming the routine.
using UkhsRoutine = void (*)();
struct UkhsRoutines {
  UkhsRoutine routine[15];
};
extern UkhsRoutines UKHSROUTINES;

// What an enthalpy (kind 2) or entropy (kind 3) request answers: the
// property (H in kJ/kmol, S in kJ/(kmol K)) and its temperature derivative;
// for an enthalpy also the per-component enthalpies into phasevec (the
// caller's per-component vector of the phase, NC values; left alone when
// empty).
struct UkhsResults {
  double value = 0.0, dvdt = 0.0;
  std::span<double> phasevec;
};

// The interface areas are filled in unit set 5 (TUSER, DTUSER, PUSER), both
// areas alike (the compact one for the first 50 components), with the
// water words YWD and XWD of the flash; the user coefficient block of
// property prop is loaded into USERCOEF when its key differs from the one
// last loaded; the compact area's NCUSER is min(NC, 50). A routine that
// answers in the compact area (IUNEW left 0) for more than 50 components,
// and NC above 300, fail the request: status kUserUnavailable (handled
// kUserUnavailable, a density's factors 0) after one message line. Status
// 99 ends the run with numbered message 1990001251. After a K-value or
// set-up request (kind 1
// or less) the water words the routine left go back to the flash.
//
// code: the method code; prop: the property position (1 vapour-liquid, 2
// liquid-liquid K-values, 6 liquid and 7 vapour enthalpy, 8 liquid and 9
// vapour density, 10 liquid and 11 vapour entropy); kind: the request kind
// (0 or 1 K-values, 2 enthalpy, 3 entropy, 4 density); phase 1 vapour, 2
// liquid; c1, c2, c3 the three compositions (nc each, normalised here
// independently, a sum not above 0 taken as 1); T in K, P in kPa (passed in
// these units); deriv > 0 asks for temperature derivatives; zl, zv out for
// a density request, whatever the status: the liquid (VUSER4) and vapour
// (VUSER3) compressibility factors (untouched by the other kinds); handled
// out: 0 for K-value and density requests; for an enthalpy or entropy 1
// when the routine answered (status 0: VUSER1 and VUSER2 the departure
// H/RT or S/R at T and T + DTUSER, added to the ideal gas of the second
// composition at T and P; status 1: the total H/RT or S/R; status 2: the
// same and, for an enthalpy, the per-component H_i/RT in RUSER2), 0 for any
// other status (the caller goes on with its own methods); for any kind
// kUserUnavailable when the routine answered that status (a routine not
// supplied): the caller fails the request and the run goes on. Status 99
// from the routine ends the run with numbered message 1990001251 naming
// the request ("DENSITY", "ENTROPY", "ENTHALPY", "K-VALUES").
void UKHSDISP(int32_t code, int32_t prop, int32_t kind, int32_t phase, int32_t nc, std::span<const double> c1,
              std::span<const double> c2, std::span<const double> c3, double t, double p, int32_t deriv,
              double& zl, double& zv, int32_t& handled, UkhsResults& res);
// The K-value and density requests, which have no property results.
void UKHSDISP(int32_t code, int32_t prop, int32_t kind, int32_t phase, int32_t nc, std::span<const double> c1,
              std::span<const double> c2, std::span<const double> c3, double t, double p, int32_t deriv,
              double& zl, double& zv, int32_t& handled);

}  // namespace addons
