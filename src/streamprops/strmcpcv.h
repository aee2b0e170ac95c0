// STRMCPCV: the heat capacity at constant volume of a vapour stream, with
// its routes: the user-added hook, the package derived property, the
// package per-component values, or a numerical step at constant volume.
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// Property print level of the numerical step's debug lines (above 0: the
// lines go to the trace unit). No problem word sets it.
inline int32_t CVPRINTLEVEL = 0;

// Cv (kJ/(kmol K), unit set 1) of the stream, on a temporary copy, by the
// vapour enthalpy method of the active set: 901 and 902 the user hook,
// 712 to 715 the package derived property, 721 to 729 the package
// per-component values, any other the numerical step at constant molar
// volume over 1 K. Cv is missing (-1.5e35) when the route gives no value.
// The stream is the primary current stream again on return.
void STRMCPCV(int32_t& stream, double& cv);

// The user-added heat capacity entry: does nothing (cv as passed).
void CVUSERHOOK(std::span<const double> y, int32_t count, double t, double p, int32_t variant, double& cv);
// Cv as the package's derived property "CVOL" of the vapour; status 1
// (cv untouched) when no package answered.
void CVPKGDERIV(int32_t count, double t, double p, std::span<const double> y, double& cv, int32_t& status);
// Cv as DHDT / CPCV of the package's per-component call; status 1 (cv
// untouched) when the package reports -1 or below, or no value.
void CVPKGCOMP(int32_t count, double t, double p, std::span<const double> y, int32_t method, int32_t option,
               double& cv, int32_t& status);

}  // namespace streamprops
