// FLKSPREAD: whether the K-values and the two roots still allow two phases.
#include <algorithm>

#include "isoflash/flaids.h"
#include "propmethods/thsethead.h"
#include "simdb/flashtol.h"

namespace isoflash {

// Tests the gap between the two roots only when the K-values lie close together; otherwise the
// answer stays 1.
void FLKSPREAD(std::span<const int32_t> flags, std::span<const double> k, double a, double b, double fvapor,
               double fliqhc, int32_t& result, int32_t /*ignored*/, double& d, int32_t n) {
  result = 1;
  // With every component skipped, kmin stays 1e30 and result stays 1.
  double kmin = 1e30, kmax = 1e-30;
  const int32_t w = propmethods::THSETHEAD.fwpos;
  for (int32_t i = 0; i < n; ++i) {
    if (flags[i] == 0 || i + 1 == w) continue;
    kmax = std::max(kmax, k[i]);
    kmin = std::min(kmin, k[i]);
  }
  d = a - b;
  // K from 0.5 to 4 passes, since 0.4 < 0.5; 0.5 to 6 does not.
  if (kmin < 1e15 && kmax > 1e-15 && 0.1 * kmax < kmin) {
    const double tol = simdb::flashtol(8);
    const double margin = fliqhc <= tol || fvapor <= tol ? 0.1 : 0.02;
    result = d >= margin ? 1 : 0;
  }
}

}  // namespace isoflash
