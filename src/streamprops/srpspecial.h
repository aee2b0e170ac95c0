// The special-property steps of the stream property evaluation. They run
// only when the special-property request table asks for properties.
#pragma once

#include <cstdint>
#include <span>

namespace streamprops {

// The liquid's kinematic viscosity (generic special property 1) at the
// problem's two reference temperatures (srprop.h) and at the stream
// temperature into main values 43 to 45 of the primary current stream,
// from its liquid composition x; nothing when the set does not define the
// property.
void SRPKINEVISC(std::span<const double> x, int32_t count);

// STSPRP: the requested generic (kind 1, sub-record 31) or user (kind 2,
// sub-record 12) special properties of the stream for composition x at
// pressure p.
void STSPRP(std::span<const double> x, int32_t count, int32_t kind, int32_t stream, double p);

}  // namespace streamprops
