// Fatal reports of the property-method kernels and dispatchers for input that
// no result can be computed from: the abort report names the routine and
// what was wrong, and the run ends (stop code 15).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace propmethods {

// Ends the run with an abort report naming routine and message.
[[noreturn]] void PMFATAL(std::string_view routine, std::string_view message);
// Ends the run unless value is a finite number above 0 (what names it in the report).
void PMCHECKPOS(std::string_view routine, std::string_view what, double value);
// Ends the run unless every value is a finite number (what names the vector).
void PMCHECKFINITE(std::string_view routine, std::string_view what, std::span<const double> v);
// Ends the run when a composition holds a value that is not finite or negative, or sums to 0 or less.
void PMCHECKCOMP(std::string_view routine, std::span<const double> x);

// The state check at the entry of the phase-property dispatchers: ends the
// run with message 1990020012 naming routine unless T and P are finite
// numbers above 0 and the first nc amounts of x (as many as it holds) are finite.
void PMSTATECHECK(std::string_view routine, double t, double p, int32_t nc, std::span<const double> x);
// A number as the numbered messages show it ("NAN" and "INF" included).
std::string pmmsgnumber(double v);

}  // namespace propmethods
