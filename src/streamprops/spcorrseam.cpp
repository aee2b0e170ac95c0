// The distillation-curve correlations of the special properties, served by
// the correlations of the distillation and composition properties.
#include "streamprops/spcorrseam.h"

#include "streamprops/spdistcorr.h"

namespace streamprops {

void SPCORRGEN(int32_t propno, int32_t method, int32_t, std::span<const double> x, int32_t, int32_t nc, double, double,
               double, double& value, int32_t& status) {
  SPDISTCORR(propno, method, x, nc, value, status);
}

void SPD86T50(std::span<const double> x, int32_t nc, double& t50, int32_t& status) { status = d86t50(x, nc, t50); }

}  // namespace streamprops
