// GBLINE: one formatted trace line of the Gibbs flash and its stability
// analysis, written to a unit.
#pragma once

#include <cstdint>

namespace isoflash {

// Writes the printf-style line to unit (platform units: a unit below 1
// without an open file writes to standard output, so callers that use 0 for
// "no trace" test the unit first). Lines longer than 250 characters are cut.
void GBLINE(int32_t unit, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace isoflash
