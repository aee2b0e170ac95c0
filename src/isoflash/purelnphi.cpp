// purelnphi: a pure component's liquid ln phi on the cached cubic parameters.
#include "isoflash/purelnphi.h"

#include <cmath>

#include "isoflash/gbeos.h"
#include "kvalfug/kvbadinput.h"
#include "kvalfug/tmcubic.h"

namespace isoflash {

// Computes a pure component's liquid ln phi from parameters already cached in EOSWORK.set[0].
// pureparams must hold first, since purelnphi itself checks neither the index, the temperature nor
// the m values.
bool pureparams(std::size_t n, double t) {
  const EosParams& s = EOSWORK.set[0];
  const double d1 = s.m1, d2 = s.m2;
  return n <= s.sqrta.size() && n <= s.b.size() && s.t == t && d1 < 1.0 && d2 < 1.0 && !(d1 == d2 && d1 != 0.0);
}

bool purelnphi(std::size_t key, double t, double p, double& lnphi, double& zroot) {
  const EosParams& s = EOSWORK.set[0];
  const double d1 = s.m1, d2 = s.m2;
  const double rt = kvalfug::kRgas * t, aa = s.sqrta[key] * s.sqrta[key] * p / (rt * rt), bb = s.b[key] * p / rt;
  const double sum = d1 + d2, prod = d1 * d2;
  const double z = kvalfug::eos_cubic_root(-(1.0 + bb * (1.0 + sum)), aa + sum * bb + (sum + prod) * bb * bb,
                                           -bb * (aa + prod * bb * (1.0 + bb)), bb, aa, bb + 1.0, aa, 1e-15, false, 2);
  // The logarithm of z - bb needs a root above bb; the negated test also rejects a root that is
  // not a number.
  if (!(z > bb)) return false;
  // Equal d1 and d2, which pureparams admits only as 0, would divide by zero in the logarithmic
  // form, so its limit -aa/z is used.
  const double attraction = d1 == d2 ? -aa / z : aa / (bb * (d1 - d2)) * std::log((z - d1 * bb) / (z - d2 * bb));
  const double value = z - 1.0 - std::log(z - bb) + attraction;
  if (!std::isfinite(value)) return false;
  lnphi = value;
  zroot = z;
  return true;
}

}  // namespace isoflash
