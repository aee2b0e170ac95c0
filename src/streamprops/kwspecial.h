// The special-property services of the stream keywords.
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// Generic special property k (1 to 90) of the primary current stream for
// its total composition x (count entries) at pressure p; missing
// (-1.5e35) when unavailable for the stream. status 0 when served, 1 when
// the service is not available.
void KWSPROPGEN(int32_t k, std::span<const double> x, int32_t count, double p, double& value, int32_t& status);
// User special property k (1 to 60) likewise.
void KWSPROPUSER(int32_t k, std::span<const double> x, int32_t count, double& value, int32_t& status);

}  // namespace streamprops
