// Fatal reports of the equation-of-state and activity kernels for input that
// no result can be computed from: the abort report names the routine and
// what was wrong, and the run ends (stop code 15).
#pragma once

#include <cmath>
#include <span>
#include <string_view>

namespace kvalfug {

// The gas constant of the thermodynamics, kJ/(kmol K) = kPa m3/(kmol K).
inline constexpr double kRgas = 8.314471;

// Ends the run with an abort report naming routine and message.
[[noreturn]] void KVFATAL(std::string_view routine, std::string_view message);
// Ends the run with the report that what is not a positive number.
[[noreturn]] void KVNOTPOSITIVE(std::string_view routine, std::string_view what);
// Ends the run unless value is a finite number above 0 (what names it in the
// report). Inline: the kernels check their inputs on every evaluation.
inline void KVCHECKPOS(std::string_view routine, std::string_view what, double value) {
  if (!(std::isfinite(value) && value > 0.0)) KVNOTPOSITIVE(routine, what);
}
// Ends the run when a composition holds a value that is not finite or sums to 0 or less.
void KVCHECKCOMP(std::string_view routine, std::span<const double> x);

}  // namespace kvalfug
