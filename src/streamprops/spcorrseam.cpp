// The distillation-curve correlations are not served yet: every request
// answers status 1 and leaves the caller's value.
#include "streamprops/spcorrseam.h"

namespace streamprops {

void SPCORRGEN(int32_t, int32_t, int32_t, std::span<const double>, int32_t, int32_t, double, double, double, double&,
               int32_t& status) {
  status = 1;
}

void SPD86T50(std::span<const double>, int32_t, double&, int32_t& status) { status = 1; }

}  // namespace streamprops
