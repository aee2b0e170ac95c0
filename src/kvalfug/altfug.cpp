// The alternative package's fugacity coefficients into the K work area.
#include "kvalfug/altfug.h"

#include <algorithm>
#include <vector>

#include "addons/altdrivers.h"
#include "kvalfug/kwork.h"
#include "propmethods/methcodes.h"
#include "propmethods/realvec.h"

namespace kvalfug {

// Passes a fugacity request to ALTFDRIVER when the code's package number is 2 or more; otherwise
// it returns false and leaves the outputs untouched. True means only that the request was taken,
// so status still has to be checked. ln phi goes straight to the caller, while the derivatives
// pass through local buffers into the liquid or vapour work vectors.
bool ALTFUGCALC(bool liquid, int32_t code, int32_t nc, std::span<const double> x, std::span<double> lnphi, double t,
                double p, int32_t level, int32_t& status) {
  if (propmethods::METHPACKAGE(code) < 2) return false;
  const auto n = static_cast<std::size_t>(std::max(nc, 0));
  std::vector<double> dt(n), dp(n), dn(n * n);
  addons::ALTFDRIVER(nc, t, p, x, level, code, 0, lnphi, dt, dp, dn, status);
  if (level >= 2) {
    const propmethods::RealVec wt = kwork(liquid ? kDlnPhiLT : kDlnPhiVT), wp = kwork(liquid ? kDlnPhiLP : kDlnPhiVP);
    // Each copy stops at the shorter of buffer and work vector.
    for (std::size_t i = 0; i < n && i < wt.size(); ++i) wt.set(i, dt[i]);
    for (std::size_t i = 0; i < n && i < wp.size(); ++i) wp.set(i, dp[i]);
  }
  if (level >= 4) {
    const propmethods::RealVec wn = kwork(liquid ? kDlnPhiLX : kDlnPhiVY);
    for (std::size_t k = 0; k < dn.size() && k < wn.size(); ++k) wn.set(k, dn[k]);
  }
  return true;
}

}  // namespace kvalfug
