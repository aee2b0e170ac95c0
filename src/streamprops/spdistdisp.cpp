// SPDISTCORR: the correlation methods of the distillation and composition
// properties by property number; d86t50, the 50 % point of the D86 curve.
#include <array>

#include "streamprops/compcurve.h"
#include "streamprops/spdistcorr.h"

namespace streamprops {

// A case that returns keeps the status 0 set at the start, and one that breaks out of the switch
// ends at status 1 with value untouched. Status 0 therefore means only that a routine was called:
// under a method it does not correlate, value is still the caller's preset.
void SPDISTCORR(int32_t propno, int32_t method, std::span<const double> x, int32_t nc, double& value,
                int32_t& status) {
  status = 0;
  const bool blended = method == 371 || method == 372 || method == 374 || method == 375;
  switch (propno) {
    case 59: SPCETINDEX(method, x, nc, value); return;
    case 47:
      if (blended) break;
      SPREFRACT(propno, method, x, nc, value);
      return;
    case 4:
    case 82:
      // Method 372 goes on to SPFLASHPT with status 0, so blended, which includes 372, cannot
      // replace this test.
      if (method == 371 || method == 374 || method == 375) break;
      SPFLASHPT(method, x, nc, value);
      return;
    case 60:
    case 61: SPBOILEND(propno, x, nc, value); return;
    case 85:
    case 86:
    case 87: SPBOILAVG(propno, method, x, nc, value); return;
    case 40:
      if (method != 378) break;
      SPRAMSCARB(method, x, nc, value);
      return;
    case 48:
      if (method != 378) break;
      SPRINGIDX(method, x, nc, value);
      return;
    case 49:
      if (method != 378) break;
      SPAROMIDX(method, x, nc, value);
      return;
    case 52:
      if (blended) break;
      SPLUMIN(method, x, nc, value);
      return;
    case 88: SPNETHEAT(method, x, nc, value); return;
    default: break;
  }
  status = 1;
}

int32_t d86t50(std::span<const double> x, int32_t nc, double& t50) {
  std::array<double, 21> c{};
  const int32_t status = COMPCURVE(2, 0, x, nc, c);
  // The 21 points lie 5 % apart, so index 10 is 10 * 5 = 50 %. On failure t50 keeps the caller's
  // value.
  if (status == 0) t50 = c[10];
  return status;
}

}  // namespace streamprops
