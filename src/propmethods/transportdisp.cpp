// TRANSPORTDISP: one transport property of one phase whose water split is
// known, the water-free part by the method code and the water by the water
// and steam correlations, joined by the property's mixing rule.
#include <algorithm>
#include <cmath>

#include "addons/altdrivers.h"
#include "datamgr/timing.h"
#include "datamgr/workarray.h"
#include "propmethods/methcodes.h"
#include "propmethods/transport.h"
#include "propmethods/xpcomp.h"
#include "simdb/compdir.h"
#include "simdb/probdims.h"

namespace propmethods {

namespace {

using std::size_t;

constexpr int32_t kWaterLibrary = 16020200;
constexpr double kThird = 0.3333333;

bool watercorrected(int32_t method) { return method >= 147 && method <= 152; }

// Water or steam value of the property code; false for another code.
bool watervalue(int32_t code, double t, double& v) {
  switch (code) {
    case kTpVapCond: v = STMTHCOND(t); return true;
    case kTpVapVisc: v = STMVISC(t); return true;
    case kTpLiqCond: v = WATTHCOND(t); return true;
    case kTpLiqVisc: v = WATVISC(t); return true;
    case kTpSurfTen: v = WATSURFTEN(t); return true;
    default: return false;
  }
}

// The liquid composition x scaled by the liquid fraction (scale) or back
// (1 / scale), the entry at fw set to 1 - the sum of the others.
void rescale(std::span<double> x, int32_t fw, double scale) {
  const int32_t n = simdb::probdim(simdb::kPdLiquidCount);
  double sum = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    x[static_cast<size_t>(i - 1)] *= scale;
    if (i != fw) sum += x[static_cast<size_t>(i - 1)];
  }
  if (fw > 0) x[static_cast<size_t>(fw - 1)] = 1.0 - sum;
}

// Liquid viscosity of the water-free part by LIQVISCOSITY, with the
// composition handling of the water-corrected methods.
void liqvisc(int32_t& fw, TransportPhase& ph, double& dry, double& factor, int32_t& flag, int32_t& status) {
  const int32_t n = simdb::probdim(simdb::kPdLiquidCount);
  factor = 0.0;
  flag = 0;
  if (!watercorrected(ph.method)) {
    LIQVISCOSITY(ph.t, ph.p, ph.xd, ph.x, factor, flag, dry, ph.method, fw, status);
    return;
  }
  if (ph.state != kWsNoFree) {
    // The stored liquid excludes the free water: scale it to the whole liquid.
    const bool scale = ph.liqfrac > 0.0;
    if (scale) rescale(ph.x, fw, ph.liqfrac);
    LIQVISCOSITY(ph.t, ph.p, ph.xd, ph.x, factor, flag, dry, ph.method, fw, status);
    if (scale) rescale(ph.x, fw, 1.0 / ph.liqfrac);
    return;
  }
  // No free-water position: find water by its library number for the call.
  for (int32_t i = 1; i <= n; ++i)
    if (datamgr::iw(int64_t{simdb::COMPDIR.intpos[0]} + i) == kWaterLibrary) fw = i;
  double sum = 0.0;
  for (int32_t i = 1; i <= n; ++i)
    if (i != fw) sum += ph.x[static_cast<size_t>(i - 1)];
  if (sum > 0.0) {
    for (int32_t i = 0; i < n; ++i) ph.xd[static_cast<size_t>(i)] /= sum;
    if (fw > 0) ph.xd[static_cast<size_t>(fw - 1)] = 0.0;
    LIQVISCOSITY(ph.t, ph.p, ph.xd, ph.x, factor, flag, dry, ph.method, fw, status);
  } else {
    dry = 0.0;
    factor = 1.0;
    flag = 1;
  }
  fw = 0;
  for (int32_t i = 0; i < n; ++i) ph.xd[static_cast<size_t>(i)] = ph.x[static_cast<size_t>(i)];
}

// Mean molecular weight of the water-free composition of the code's phase.
double restmw(int32_t code, const TransportPhase& ph) {
  const bool vap = code == kTpVapCond || code == kTpVapVisc;
  const int32_t n = simdb::probdim(vap ? simdb::kPdVapourCount : simdb::kPdLiquidCount);
  double m = 0.0;
  for (int32_t i = 1; i <= n; ++i) m += (vap ? ph.yd : std::span<const double>(ph.xd))[static_cast<size_t>(i - 1)] *
                                        compconst(kCompMw, i);
  return m;
}

// The alternative package's transport driver (method 765; another code of
// the packages serves no transport property): the water-free value, the
// value with the water, the water's. Without the package: missing values,
// status 11.
void alternative(int32_t code, int32_t fw, const TransportPhase& ph, double& dry, double& value, double& waterval,
                 int32_t& status) {
  dry = value = waterval = 0.0;
  if (ph.method != 765) {
    status = 2;
    return;
  }
  const bool vapour = code == kTpVapCond || code == kTpVapVisc;
  addons::AltTransport in;
  in.prop = code == kTpVapVisc || code == kTpLiqVisc ? 1 : code == kTpSurfTen ? 3 : 2;
  in.phase = vapour ? 0 : 1;
  in.w = fw;
  in.nc = static_cast<int32_t>(std::min(ph.y.size(), ph.x.size()));
  in.method = ph.method;
  in.t = ph.t;
  in.p = ph.p;
  in.a = ph.yd;
  in.b = ph.xd;
  in.c = ph.y;
  in.d = ph.x;
  in.e = ph.amount;
  in.f = ph.water;
  in.g = ph.amount - ph.water;
  in.h = ph.water;
  addons::ALTTDRIVER(in, dry, value, waterval, status);
  if (status != 0) dry = value = waterval = kTransMissing;
}

void dispatch(int32_t code, int32_t& fw, TransportPhase& ph, double& dry, double& value, double& waterval,
              int32_t& status) {
  status = 0;
  dry = 0.0;
  const double a = ph.amount, w = ph.water, r = a - w;
  const double pd = a > 0.0 ? ph.p * r / a : ph.p;
  double factor = 0.0;
  int32_t flag = 0;
  const auto zero = [&](int32_t s) {
    dry = value = waterval = 0.0;
    status = s;
  };
  if (ph.method >= 770 && ph.method <= 774) {
    // The add-on package's transport methods are not part of this system.
    zero(2);
    return;
  }
  if (METHPACKAGE(ph.method) >= 2) {
    alternative(code, fw, ph, dry, value, waterval, status);
    return;
  }
  const bool drypart = ph.state == kWsMixed || ph.state == kWsNoWater || ph.state == kWsNoFree;
  if (drypart && r > 1e-6 * a) {
    switch (code) {
      case kTpVapVisc: VAPVISCOSITY(ph.t, pd, ph.yd, dry, ph.method, status); break;
      case kTpVapCond: VAPTHCOND(ph.t, pd, ph.yd, dry, ph.method, status); break;
      case kTpLiqCond: LIQTHCOND(ph.t, ph.p, ph.xd, dry, ph.method, status); break;
      case kTpSurfTen: SURFTENSION(ph.t, ph.p, ph.xd, ph.yd, dry, ph.method, status); break;
      case kTpLiqVisc: liqvisc(fw, ph, dry, factor, flag, status); break;
      default: zero(1); return;
    }
  }
  if (status == 2) return zero(2);
  const bool corrected = code == kTpLiqVisc && watercorrected(ph.method);
  switch (ph.state) {
    case kWsEmpty: value = waterval = 0.0; dry = 0.0; return;
    case kWsNoWater: waterval = 0.0; value = dry; return;
    case kWsNoFree:
      if (corrected) {
        value = flag == 0 ? factor * dry : WATVISC(ph.t);
      } else {
        waterval = 0.0;
        value = dry;
      }
      return;
    default: break;
  }
  double vw = 0.0;
  if (!watervalue(code, ph.t, vw)) return zero(1);
  waterval = vw;
  const double h = dry;
  if (ph.state == kWsAllWater || h <= 0.0) {
    value = vw;
    return;
  }
  const double m = restmw(code, ph), mw = compconst(kCompMw, fw);
  switch (code) {
    case kTpLiqVisc:
      if (corrected) {
        value = flag == 0 ? factor * h : vw;
      } else {
        const double c = (r * std::pow(h, kThird) + w * std::pow(vw, kThird)) / a;
        value = c * c * c;
      }
      break;
    case kTpLiqCond: value = std::sqrt((r * m + w * mw) / (r * m / (h * h) + w * mw / (vw * vw))); break;
    case kTpSurfTen: value = (r * h + w * vw) / a; break;
    case kTpVapVisc: {
      const double wa = r * std::sqrt(m), wb = w * std::sqrt(mw);
      value = (wa * h + wb * vw) / (wa + wb);
      break;
    }
    default: {
      const double wa = r * std::pow(m, kThird), wb = w * std::pow(mw, kThird);
      value = (wa * h + wb * vw) / (wa + wb);
      break;
    }
  }
}

}  // namespace

void TRANSPORTDISP(int32_t code, int32_t& fw, TransportPhase& ph, double& dry, double& value, double& waterval,
                   int32_t& status) {
  const double stamp = datamgr::TIMERENTER(kTimeTRANSPORTDISP);
  dispatch(code, fw, ph, dry, value, waterval, status);
  datamgr::TIMERLEAVE(kTimeTRANSPORTDISP, stamp);
}

}  // namespace propmethods
