// The package routes of the K-values and ideal-gas enthalpies of the add-on
// methods (package numbers 2 and 4): PKGKROUTE with PKGKCOMP, and PKGHROUTE
// with PKGHMSG. Each calls the package's entry and drains its message
// queue; with no package behind the entry the route answers status 11
// (not available) and leaves the caller's vectors alone.
#pragma once

#include <cstdint>
#include <span>

namespace addons {

// The package trace level: package messages become numbered messages from
// level 3 (4 for the single enthalpy message). The library leaves it 0.
inline int32_t PKGTRACE = 0;

// The package's six-character model label of its K-value calls.
inline constexpr const char* kPkgModelLabel = "KMODEL";

// K-values (and, by the request option, their derivatives in second) of the
// nc components at T (K). status: the package's answer, 11 without one.
void PKGKROUTE(int32_t nc, int32_t option, double t, std::span<double> k, std::span<double> second,
               int32_t& status);
void PKGKCOMP(int32_t nc, int32_t option, double t, std::span<double> k, std::span<double> second, int32_t word1,
              int32_t word2, int32_t& status);
// Ideal-gas enthalpies (first) and their temperature derivatives (second)
// of the nc components at T. status as above.
void PKGHROUTE(int32_t nc, int32_t option, double t, std::span<double> first, std::span<double> second,
               int32_t& status);
void PKGHMSG(int32_t nc, int32_t option, double t, std::span<double> first, std::span<double> second, int32_t word1,
             int32_t word2, int32_t& status);

}  // namespace addons
