// FLSKVC: the K-values of the present components against a range around 1.
#include <algorithm>
#include <string>

#include "isoflash/fltwophase.h"
#include "isoflash/flhist.h"
#include "platform/units.h"

namespace isoflash {

void FLSKVC(int32_t print, int32_t unit, int32_t n, int32_t /*count*/, double lo, double hi, std::span<const double> z,
            std::span<const double> k, int32_t& icrit) {
  double kmin = 1e34, kmax = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const auto j = static_cast<std::size_t>(i);
    if (!(z[j] > 0.0)) continue;
    kmin = std::min(kmin, k[j]);
    kmax = std::max(kmax, k[j]);
  }
  // Kmin above the range too: no component is present.
  if (kmin < lo || kmin > hi || kmax < lo || kmax > hi) {
    icrit = 0;
  } else if (kmin < 1.0 && kmax >= 1.0) {
    icrit = 1;
  } else if (kmin == kmax) {
    icrit = kmin == 1.0 ? 2 : 3;
  } else {
    icrit = kmax < 1.0 ? 4 : 5;
  }
  if (print > 0) {
    platform::write_record(unit, " FLSKVC- XKLO  =" + flnum(lo) + "  XKHI  =" + flnum(hi));
    platform::write_record(unit, " FLSKVC- XKVMIN=" + flnum(kmin) + "  XKVMAX=" + flnum(kmax) +
                                     "  ICRIT=" + std::to_string(icrit));
  }
}

}  // namespace isoflash
