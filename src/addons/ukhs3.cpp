// UKHS3: the petroleum-fraction enthalpy demonstration (full area): the
// liquid enthalpy above 32 F of the Watson characterisation, with the heat
// of vaporisation for a vapour and the steam tables for free water.
#include <algorithm>
#include <cmath>

#include "addons/ukhsdemo.h"
#include "addons/useraddcom.h"
#include "flashdrv/waterprop.h"
#include "simdb/convcomps.h"
#include "simdb/convfactors.h"

namespace addons {

namespace {

constexpr double kRbtu = 1.9872;  // Btu / (lbmol R)
constexpr int32_t kWaterEnthalpy = 2;

// The mean constants of the hydrocarbon part of the composition.
struct Fraction {
  double m = 0.0, vol = 0.0, tb = 0.0, tc = 0.0, hc = 0.0, water = 0.0;
};

// Liquid enthalpy per unit mass above 32 F at t F (Btu/lb).
double liquidh(double t, double k, double sg) {
  return (0.055 * k + 0.35) * ((0.6811 - 0.308 * sg) * (t - 32.0) + 0.5 * (0.000815 - 0.000306 * sg) * (t * t - 1024.0));
}

}  // namespace

void UKHS3() {
  UserAddCom& u = USERADDCOM;
  u.iustat = 1;
  u.iunew = 1;
  if (u.ixxflg == -1) {
    u.iustat = 3;
    return;
  }
  if (!demogate("UKHS3", 3)) return;
  if (u.ixxflg != 2) {
    userline(u.iuout, "");
    userline(u.iuout, " *** ERROR - USER METHOD U3 IS ENTHALPY - IXXFLG = " + kind5(u.ixxflg));
    u.iustat = 99;
    return;
  }
  const simdb::ConvComps& cc = simdb::CONVCOMPS;
  const float* x = u.iuphas == 1 ? u.xuser1 : u.xuser2;
  const int32_t n = std::clamp(u.ncuser, 0, kUserComponents), fw = u.ifwpos;
  Fraction f;
  for (int32_t i = 0; i < n; ++i) {
    if (i + 1 == fw) {
      f.water = x[i];
      continue;
    }
    if (x[i] == 0.0f) continue;
    // A component without its constants cannot be served.
    if (!(cc.mw[i] > 0.0f) || !(cc.density[i] > 0.0f) || !(cc.tb[i] > 0.0f) || !(cc.tc[i] > 0.0f)) {
      u.iustat = 99;
      return;
    }
    f.vol += x[i] * cc.mw[i] / cc.density[i];
    f.m += x[i] * cc.mw[i];
    f.tb += x[i] * cc.tb[i];
    f.tc += x[i] * cc.tc[i];
    f.hc += x[i];
  }
  const bool water = fw > 0 && f.water > 0.0;
  if (water && f.hc > 0.0) {
    f.m /= f.hc;
    f.tb /= f.hc;
    f.tc /= f.hc;
  }
  const double sg = f.vol > 0.0 ? f.m / f.vol / simdb::CONVFACTORS.out.density : 0.0;
  const double tbr = rankine(f.tb), tcr = rankine(f.tc);
  const double k = sg > 0.0 ? std::pow(tbr, 0.33333) / sg : 0.0;
  // The heat of vaporisation at the normal boiling point, Btu/lbmol.
  const double hvb = tbr * (8.75 + 4.571 * std::log10(tbr / 1.8));
  auto dimensionless = [&](float t5) {
    const double tr = rankine(t5);
    double h = f.m * liquidh(tr - 459.67, k, sg) / (tr * kRbtu);
    if (u.iuphas == 1 && tcr > tbr) {
      // Watson's scaling; no latent heat above the pseudo-critical temperature.
      const double ratio = std::max(0.0, (1.0 - tr / tcr) / (1.0 - tbr / tcr));
      h += hvb * std::pow(ratio, 0.38) / (tr * kRbtu);
    }
    if (water) {
      float hw = 0.0f, dhw = 0.0f;
      flashdrv::WATERPROP(kWaterEnthalpy, u.iuphas, t5, u.puser, 0.0f, hw, dhw);
      h = f.hc * h + f.water * (simdb::CONVFACTORS.out.enthalpy * hw) / (tr * kRbtu);
    }
    return h;
  };
  u.vuser1 = static_cast<float>(dimensionless(u.tuser));
  u.vuser2 = static_cast<float>(dimensionless(u.tuser + u.dtuser));
}

}  // namespace addons
