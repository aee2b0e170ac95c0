// The fundamental-equation route of WPROP: volume, enthalpy (with dH/dT
// from a second density search 1 F higher) and entropy of water from the
// Keenan-Keyes-Hill-Moore (1969) equation. Work values in g/cm3, psia,
// Btu/lb.
#include <algorithm>

#include "datamgr/textutil.h"
#include "propmethods/wprop.h"
#include "propmethods/wpropsteps.h"

namespace propmethods {

namespace {

constexpr double kOneF = 0.55556;  // K

// Relative pressure tolerance of the density search by the unreduced pressure.
double searchtol(double ppsia0) { return ppsia0 > 400.0 ? 0.001 : ppsia0 > 100.0 ? 0.005 : 0.01; }

}  // namespace

// Liquid at exactly 705.44 F (the limit, reached only there with w not 0)
// takes fixed values; steam at or below 32 F linear ones.
//
// Below the critical temperature, the enthalpy and entropy of steam asked
// for above its vapour pressure are those at the vapour pressure, of
// saturated steam, as on the correlation route: no vapour density exists
// there, and the density search would end on a liquid root, answering a
// liquid's enthalpy and a negative dH/dT for the steam. The volume keeps the
// density searched at the pressure asked for, as on the correlation route:
// the vapour-density routine weights it by the water's share, and a volume
// at the vapour pressure would swell a wet gas many times over. Above the
// critical temperature the equation serves the fluid at any pressure.
void wpropfund(const WpState& s, double& waterp, double& dwpdt) {
  const double tol = searchtol(s.ppsia0);
  const bool search = s.w != 0;
  const bool liquidlimit = s.phase == kWpLiquid && datamgr::FUZZYCMP(s.tf, 705.44) >= 0;
  double pw = s.pw, dpsatdt = 0.0;
  if (s.phase == kWpSteam && s.iprop > kWpVolume && s.tf < 705.4) {
    pw = std::min(pw, kWpPsiaPerKPa * steamcap(s.t, s.tf, dpsatdt));
  }
  int32_t evals = 0;
  double tw = s.t;
  double rho = steamdensity(tw, s.t, s.tf, pw, tol, s.phase, search, evals);
  if (s.iprop <= kWpVolume) {
    waterp = 0.018015 / rho;
    return;
  }
  if (s.iprop == kWpEnthalpy) {
    double h = 0.0, dh = 0.0;
    if (liquidlimit) {
      h = 902.5;
      dh = 20.6;
    } else if (s.tf <= 32.0) {
      h = 1075.4 + 0.4 * (s.tf - 32.0);
      dh = 7.208;
    } else {
      double h1 = 0.0;
      STMFUNDPR(tw, rho, h1, 2);
      tw += kOneF;
      rho = steamdensity(tw, s.t, s.tf, pw, tol, s.phase, search, evals);
      STMFUNDPR(tw, rho, h, 2);
      dh = kWpMolarMass * (h - h1);
      if (s.print >= 3) wproptrace1240(s.unit, tw, h, h1, dh);
      h = h1;
    }
    waterp = h * kWpKJKgPerBtuLb * kWpMolarMass;
    dwpdt = dh * kWpRankinePerK * kWpKJKgPerBtuLb;
    if (s.print >= 3) wproptrace1250(s.unit, waterp, dwpdt);
    return;
  }
  double sv = 0.0;
  if (liquidlimit) {
    sv = 1.058;
  } else if (s.tf <= 32.0) {
    sv = 2.187 - 0.0035 * (s.tf - 32.0);
  } else {
    STMFUNDPR(tw, rho, sv, 3);
  }
  waterp = sv * kWpRankinePerK * kWpKJKgPerBtuLb * kWpMolarMass;
}

}  // namespace propmethods
