// The add-on package's flash entry (replaceable, PkgEntry::PKGFLASHCALL).
// No package is present: it changes nothing, so the status stays as the
// caller set it (the caller sets 11, not available).
#pragma once

#include <cstdint>

namespace addons {

inline constexpr int32_t kPkgNotAvailable = 11;

// The package flash of a stream (its number, the solved variable, the
// specification code, item and value, T and P in K and kPa).
void PKGFLASHCALL(int32_t stream, int32_t var, int32_t spec, int32_t item, double value, double t, double p,
                  int32_t& status);

}  // namespace addons
