// The special-property steps of the stream property evaluation: the
// special-property evaluation that serves them is not part of this build,
// so they store nothing and the stream keeps what it held.
#include "streamprops/srpspecial.h"

namespace streamprops {

void SRPKINEVISC(std::span<const double>, int32_t) {}

void STSPRP(std::span<const double>, int32_t, int32_t, int32_t, double) {}

}  // namespace streamprops
