// FLKVALUES: the K-value call of the two-phase flashes, which refuses
// K-values that are not to be used.
#include <algorithm>
#include <cmath>
#include <vector>

#include "isoflash/flalgos.h"
#include "isoflash/fltwophase.h"

namespace isoflash {

namespace {
std::vector<double> g_before;  // the K-values before the call, kept between calls
}  // namespace

bool FLKVALUES(TpFlashArgs& a, std::span<const double> y, std::span<const double> x, std::span<double> k,
               int32_t code, int32_t& kflag) {
  const auto n = static_cast<std::size_t>(a.nflash);
  g_before.assign(k.begin(), k.begin() + static_cast<std::ptrdiff_t>(n));
  int32_t kphase = 12, status = 0;
  FLALGOS.kcalc(a.ncomp, a.nflash, y, x, k, a.t, a.p, a.vaprec[0], a.liqrec[0], kphase, a.kvopt, code, kflag,
                a.kpass, status);
  const bool finite = std::all_of(k.begin(), k.begin() + static_cast<std::ptrdiff_t>(n),
                                  [](double v) { return std::isfinite(v); });
  if (status <= 0 && finite) return true;
  std::copy(g_before.begin(), g_before.end(), k.begin());
  return false;
}

}  // namespace isoflash
