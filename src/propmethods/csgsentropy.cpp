// CSGSENT: the entropy departure of the Chao-Seader route (code 202), the
// counterpart of its enthalpy route CSGSENTH.
#include <cmath>
#include <cstddef>
#include <vector>

#include "kvalfug/chaoseader.h"
#include "propmethods/methoddata.h"
#include "propmethods/phaseentropy.h"

namespace propmethods {

bool CSGSENT(int32_t phase, int32_t nc, double t, double p, std::span<const double> y, double& d) {
  const auto n = static_cast<std::size_t>(nc);
  // The block as CSGSENTH reads it: integer word 1 the length k of the
  // corresponding-states block (Tc, Pc, omega and three derived sections),
  // words 2 to NC+1 the liquid-correlation type words.
  const std::vector<int32_t> id = mdints(1, METHODDATA.idatalen);
  const int32_t k = id.empty() ? 0 : id[0];
  if (nc < 1 || k < 6 * nc || METHODDATA.rdatalen < k || id.size() < n + 1) return false;
  const std::vector<double> r = mdreals(1, k);
  if (phase == 1) {
    // The vapour's departure by the tables and the mixing rule its
    // enthalpy takes.
    CSENT(nc, 1, t, p, y, d, r, 217);
    return true;
  }
  const std::span<const int32_t> types = std::span<const int32_t>(id).subspan(1, n);
  for (std::size_t i = 0; i < n; ++i)
    if (y[i] > 0.0 && types[i] < 0) return false;
  std::vector<double> lnnu(n), dlnnu(n), d2lnnu(n), unused(n);
  const std::span<const double> rs(r);
  int32_t status = 0;
  kvalfug::CSPHI0COEF(status, nc, p, t, lnnu, dlnnu, d2lnnu, unused, rs.subspan(2 * n, n), rs.subspan(n, n),
                      rs.first(n), types, 0);
  d = 0.0;
  for (std::size_t i = 0; i < n; ++i)
    if (y[i] > 0.0) d -= y[i] * (lnnu[i] + std::log(p / 101.325) + t * dlnnu[i]);
  return true;
}

}  // namespace propmethods
