// WPROP: the common steps of the water-property routine (counters, the
// package route, the working temperatures and pressures, the choice of
// route), its tail (the enthalpy-basis shift, the call record, the timing)
// and its report of a state without a finite value.
#include <cmath>

#include "datamgr/messages.h"
#include "datamgr/textutil.h"
#include "datamgr/timing.h"
#include "propmethods/methodcodes.h"
#include "propmethods/pmbadinput.h"
#include "propmethods/wprop.h"
#include "propmethods/wpropsteps.h"

namespace propmethods {

namespace {

constexpr int32_t kMsgNoFiniteValue = 1990020010;
constexpr int32_t kMsgBadPhase = 1990020011;
constexpr double kBasisShift = 287575.8;  // kJ/kmol, the enthalpy basis of method 5

[[noreturn]] void nofinitevalue(int32_t iprop, int32_t phase, double t, double p, double pref) {
  datamgr::msgint(1) = iprop;
  datamgr::msgint(2) = phase;
  datamgr::msgtext(1) = pmmsgnumber(t);
  datamgr::msgtext(2) = pmmsgnumber(p);
  datamgr::msgtext(3) = pmmsgnumber(pref);
  datamgr::MSGABORT(kMsgNoFiniteValue, "WPROP");
}

[[noreturn]] void badphase(int32_t iprop, int32_t phase) {
  datamgr::msgint(1) = iprop;
  datamgr::msgint(2) = phase;
  datamgr::MSGABORT(kMsgBadPhase, "WPROP");
}

// Liquid water at or below 32 F, or above 705.44 F, takes the correlation
// route whatever the method word.
int32_t routeword(int32_t w4, int32_t phase, double tf) {
  if (phase == kWpLiquid && (tf <= 32.0 || datamgr::FUZZYCMP(tf, 705.44) > 0)) return 0;
  return w4;
}

}  // namespace

void WPROP(int32_t iprop, int32_t w4, double t, double p, double& waterp, double& dwpdt, int32_t phase,
           int32_t w3, int32_t print, int32_t unit, double pref) {
  const double stamp = datamgr::TIMERENTER(datamgr::kTimeWPROP);
  waterp = 0.0;
  dwpdt = 0.0;
  if (phase != kWpSteam && phase != kWpLiquid) badphase(iprop, phase);
  if (!std::isfinite(t) || !std::isfinite(p) || !std::isfinite(pref)) nofinitevalue(iprop, phase, t, p, pref);
  if (w4 == 2 || w4 == 3) {
    WPROPPKG(iprop, t, phase == kWpSteam ? p - pref : p, waterp, dwpdt, phase, w4);
  } else {
    WpState s{};
    s.iprop = iprop;
    s.phase = phase;
    s.w3 = w3;
    s.t = t;
    s.p = p;
    s.tf = wpfahrenheit(t);
    s.w = routeword(w4, phase, s.tf);
    s.ppsia0 = kWpPsiaPerKPa * p;
    s.pw = phase == kWpSteam || iprop == kWpSatTemp ? kWpPsiaPerKPa * (p - pref) : s.ppsia0;
    if (s.pw < kWpMinPsia) s.pw = kWpMinPsia;
    s.print = print;
    s.unit = unit;
    if (iprop == kWpVapPres) {
      wpropvappres(s, waterp, dwpdt);
    } else if (iprop >= kWpSatTemp) {
      wpropsattemp(s, waterp, dwpdt);
    } else if (s.w != 0 || iprop <= kWpVolume) {
      wpropfund(s, waterp, dwpdt);
    } else {
      wpropcorr(s, waterp, dwpdt);
    }
  }
  // The loaded set's liquid and vapour enthalpy methods (positions 6 and 7).
  if (iprop == kWpEnthalpy && ((phase == kWpLiquid && METHODCODES.liqenth.code == 5) ||
                               (phase == kWpSteam && METHODCODES.vapenth.code == 5))) {
    waterp -= kBasisShift;
  }
  if (!std::isfinite(waterp) || !std::isfinite(dwpdt)) nofinitevalue(iprop, phase, t, p, pref);
  if (print > 1) wproptracecall(unit, iprop, t, p, waterp, dwpdt);
  datamgr::TIMERLEAVE(datamgr::kTimeWPROP, stamp);
}

}  // namespace propmethods
