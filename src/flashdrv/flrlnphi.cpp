// FLRLNPHI: one phase's fugacity coefficients on the set's own route.
#include "flashdrv/flrlnphi.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "kvalfug/flcalc.h"
#include "kvalfug/fvcalc.h"

namespace flashdrv {

bool flrlnphi(const FlashRArgs& a, bool liquid, std::span<const double> w, std::span<double> lnphi) {
  // The routes' component flags: the components of the feed, kept between
  // calls.
  static std::vector<int32_t> flags;
  const auto n = static_cast<std::size_t>(a.ncl), nv = static_cast<std::size_t>(a.ncv);
  flags.assign(n, 0);
  for (std::size_t i = 0; i < nv; ++i) flags[i] = a.z[i] > 0.0 ? 1 : 0;
  double z = 0.0;
  int32_t status = 0, numder = 0;
  if (liquid)
    kvalfug::FLCALC(a.ncl, w, lnphi, a.t, a.p, z, 0, flags, 0, status, numder);
  else
    kvalfug::FVCALC(a.ncl, w, lnphi, a.t, a.p, z, 0, flags, 0, status, numder);
  if (status != 0) return false;
  for (std::size_t i = 0; i < nv; ++i)
    if (flags[i] > 0 && !std::isfinite(lnphi[i])) return false;
  return true;
}

}  // namespace flashdrv
