// The distillation-curve service of the keywords. The curve methods are not
// part of this build: no curve.
#include "streamprops/kwtbpcurve.h"

namespace streamprops {

void KWTBPCURVE(int32_t, std::span<const int32_t>, double, double, std::span<double>, int32_t& status) { status = 1; }

}  // namespace streamprops
