// UKHSDISP: the dispatch of the user-added thermodynamic methods (codes 901
// to 915) for their K-value requests: the interface area USERADDCOM filled
// from the caller's state, the user routine chosen by the code modulo 100
// called, its status checked. The K-values come back in USERADDCOM (RUSER1
// the K-values, RUSER2 their temperature derivatives).
#pragma once

#include <cstdint>
#include <span>

namespace addons {

// The user routines UKHS1 to UKHS15 (no arguments: they read and write
// USERADDCOM). An empty entry is the placeholder, which ends the run with
// numbered message 1700010034 naming the routine.
using UkhsRoutine = void (*)();
struct UkhsRoutines {
  UkhsRoutine routine[15];
};
inline UkhsRoutines UKHSROUTINES{};

// code: the method code; prop: the property position (1 vapour-liquid, 2
// liquid-liquid K-values); kind: the request kind (0 or 1 K-values); phase 1
// vapour, 2 liquid; c1, c2, c3 the three compositions (nc each, normalised
// here independently, a sum not above 0 taken as 1); T in K, P in kPa
// (passed in these units); deriv > 0 asks for temperature derivatives;
// zl, zv the compressibility factors of density requests (untouched for
// K-values); handled out (0 for K-value requests). Status 99 from the
// routine ends the run with numbered message 1990001251 ("K-VALUES").
void UKHSDISP(int32_t code, int32_t prop, int32_t kind, int32_t phase, int32_t nc, std::span<const double> c1,
              std::span<const double> c2, std::span<const double> c3, double t, double p, int32_t deriv,
              double& zl, double& zv, int32_t& handled);

}  // namespace addons
