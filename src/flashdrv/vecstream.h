// The temporary stream through which the stream-vector property routines
// reach the density and transport routines, and the range check of a
// stream vector.
#pragma once

#include <cstdint>

namespace flashdrv {

// Vector states the routines take: word 1 not negative, temperature within
// 1 to 3000 K and pressure within 1e-4 to 1e10 kPa (after conversion from
// set 5; t and p receive them), finite words, no negative amount among the
// problem's components.
bool vecinrange(const float* vec, double& t, double& p);

// Creates a temporary stream (current, with the loaded method set) of the
// given total (set 1), T and P, total composition z_i = vec 10+i / vec 1,
// no vapour, liquid or free water yet; returns the stream that was current.
int32_t vecstreamopen(const float* vec, double total, double t, double p, int32_t& stream);
// Deletes it and makes the stream that was current current again.
void vecstreamclose(int32_t stream, int32_t previous);

}  // namespace flashdrv
