// UKHS1: the liquid-density demonstration, the Gunn-Yamada correlation of
// the saturated liquid volume scaled from the standard density at 60 F.
#include <algorithm>
#include <cmath>

#include "addons/ukhsdemo.h"
#include "addons/useraddcom.h"
#include "simdb/convcomps.h"
#include "simdb/convfactors.h"

namespace addons {

namespace {

// The reduced volume V0(Tr) (Tr capped at 0.99) times 1 - w Gamma(Tr): the
// saturated liquid volume divided by the scaling volume.
double gyvolume(double tr, double w) {
  tr = std::min(tr, 0.99);
  const double v0 = tr <= 0.8 ? 0.33593 - 0.33953 * tr + 1.51941 * tr * tr - 2.02512 * tr * tr * tr +
                                    1.11422 * tr * tr * tr * tr
                              : 1.0 + 1.3 * std::sqrt(1.0 - tr) * std::log10(1.0 - tr) - 0.50879 * (1.0 - tr) -
                                    0.91534 * (1.0 - tr) * (1.0 - tr);
  const double gamma = 0.29607 - 0.09045 * tr - 0.04842 * tr * tr;
  return v0 * (1.0 - w * gamma);
}

}  // namespace

void UKHS1() {
  if (!demogate("UKHS1", 3)) return;
  UserAddCom& u = USERADDCOM;
  if (u.ixxflg != 4 || u.iuphas != 2) return;
  u.iunew = 1;
  const simdb::ConvComps& cc = simdb::CONVCOMPS;
  const int32_t n = std::clamp(u.ncuser, 0, kUserComponents);
  double w = 0.0, tc = 0.0, m = 0.0, vol = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const double x = u.xuser2[i];
    if (x == 0.0) continue;
    // A component without its constants cannot be served.
    if (!(cc.mw[i] > 0.0f) || !(cc.density[i] > 0.0f) || !(cc.tc[i] > 0.0f)) {
      u.iustat = 99;
      return;
    }
    w += x * cc.omega[i];
    tc += x * cc.tc[i];
    m += x * cc.mw[i];
    vol += x * cc.mw[i] / cc.density[i];
  }
  const double tcr = rankine(tc), tr = rankine(u.tuser);
  if (!(vol > 0.0) || !(tcr > 0.0) || !(tr > 0.0)) {
    u.iustat = 99;
    return;
  }
  const double sg60 = m / vol / simdb::CONVFACTORS.out.density;
  // The density falls with the volume ratio V(T) / V(60 F).
  const double rho = sg60 * 62.2997 * gyvolume(519.67 / tcr, w) / gyvolume(tr / tcr, w);
  u.vuser4 = static_cast<float>(m * psia(u.puser) / (rho * 10.731 * tr));
}

}  // namespace addons
