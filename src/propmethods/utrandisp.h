// UTRANDISP: the user-added transport methods 901 to 905. The interface
// words of the user-added routines are filled, the temperature, pressure
// and composition handed to one of the user routines UTRAN1 to UTRAN5 in
// the user unit set (5) and in single precision, and the answer converted
// back to the internal units (the routines: addons/utran.h).
#pragma once

#include <cstdint>
#include <span>

namespace propmethods {

// code 901 to 905 (the routine is code mod 100: 2 to 5 call UTRAN2 to
// UTRAN5, any other remainder UTRAN1); slot the transport position of the
// method set (12 to 16), whose user coefficient block (USERDIR key neither 0
// nor 990000000) is loaded into USERCOEF on every call; property 1 thermal
// conductivity, 2 viscosity, 3 surface tension; phase 1 vapour, 2 liquid;
// x the composition of n components, handed on unnormalised; T in K, P in
// kPa. result in W/(m K), Pa s or N/m (0 for any other property). Status
// 99 from the routine ends the run with numbered message 1990001251.
void UTRANDISP(int32_t code, int32_t slot, int32_t property, int32_t phase, int32_t n, std::span<const double> x,
               double t, double p, double& result);

}  // namespace propmethods
