// UADDUMMY: the boxed report of a user-added routine that the user has not
// supplied, and FUZZYCMPR4, the single-precision three-way comparison the
// user routines use (both also reachable through the C interface).
#pragma once

#include <cstdint>
#include <string_view>

namespace addons {

// Twelve 60-character lines through the report writer naming the routine
// (six characters, columns 28 to 33 of the box); then mode 1 issues
// numbered message 1700010034, mode 2 message 1700010035, and any other
// mode ends the run with message 1700010034 (caller name: the routine).
void uaddummy(int32_t mode, std::string_view name);

// The answer of a thermodynamic routine that is not supplied, reached by an
// ordinary request of a method set: the box of mode 3 and message
// 1700010034, not fatal, and status kUserUnavailable in both areas (the
// full area answering), so that the request fails and the run goes on.
void unsupplied(std::string_view name);

// +1 when a is not less than b, -1 when it is, and 0 when a and b are not
// of strictly opposite signs and equal within single precision: the larger
// magnitude big and the smaller small give 0 when big >= 1 and (big -
// small) / big < 1.19e-7, or big < 1 and (big - small) x 8403361 <= big.
int32_t fuzzycmpr4(float a, float b);

}  // namespace addons
