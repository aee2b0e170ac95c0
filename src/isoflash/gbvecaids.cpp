// The vector aids of the stability analysis: VECSUMNORM, VECCOPY and the
// sizing of STABWORK.
#include <algorithm>
#include <cstddef>

#include "isoflash/stabl.h"

namespace isoflash {

void stabwork(int32_t n) {
  const auto un = static_cast<std::size_t>(n);
  auto& s = STABWORK;
  if (s.lnphil.size() == un) return;
  s.lnphil.assign(un, 0.0);
  s.lnphiv.assign(un, 0.0);
  s.dl.assign(un * un, 0.0);
  s.dv.assign(un * un, 0.0);
}

void VECSUMNORM(int32_t n, std::span<double> v, double& sum, int32_t flag) {
  const auto un = static_cast<std::size_t>(n);
  sum = 0.0;
  for (std::size_t i = 0; i < un; ++i) sum += v[i];
  if (flag != 0 && sum != 0.0)
    for (std::size_t i = 0; i < un; ++i) v[i] /= sum;
}

void VECCOPY(int32_t n, std::span<const double> a, std::span<double> b) {
  std::copy(a.begin(), a.begin() + n, b.begin());
}

}  // namespace isoflash
