// The liquid-enthalpy dispatcher (LIQENTHALPY): the ideal-solution route
// with its excess enthalpies and the departure route with free water.
#include "propmethods/drycells.h"
#include "propmethods/liqenthalpy.h"

#include <algorithm>
#include <string>
#include <vector>

#include "addons/pkgenthcall.h"
#include "addons/altdrivers.h"
#include "addons/ukhsdisp.h"
#include "addons/useraddcom.h"
#include "datamgr/timing.h"
#include "kvalfug/accalc.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/spliq.h"
#include "kvalfug/swlayout.h"
#include "propmethods/compnorm.h"
#include "propmethods/csdep.h"
#include "propmethods/densadapt.h"
#include "propmethods/eosroute.h"
#include "propmethods/mdload.h"
#include "propmethods/nodataline.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/methsets.h"
#include "propmethods/phaseentropy.h"
#include "propmethods/pmbadinput.h"
#include "propmethods/rkhex.h"
#include "propmethods/thsethead.h"
#include "propmethods/vapenthalpy.h"
#include "propmethods/wprop.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpcomp.h"
#include "simdb/probdims.h"

namespace propmethods {

namespace {

constexpr double kR = 8.314471;
constexpr int kLiqEnthalpyType = 211;

std::size_t at(int32_t i) { return static_cast<std::size_t>(i); }

// Liquid water from the steam tables at T, P with the set's water words.
void water(double T, double P, double& hw, double& dhw) {
  const auto& h = THSETHEAD;
  WPROP(2, h.setopt[2], T, P, hw, dhw, 2, h.setopt[1], 0, 6, 0.0);
}

// The excess enthalpy (kJ/kmol) of the set's activity-based liquid
// enthalpy or of the amine method; 0 where the set adds none. 418 takes
// H^E from the activity driver behind the liquid fugacity route (pflag is
// its argument 13); 419, 420 and the amine method leave h^E/(R T) in LIQHEXRT.
double excess(int32_t nc, double T, double P, std::span<const double> x, std::span<const double> y,
              std::span<const int32_t> flags, int32_t u, int32_t& pflag) {
  LIQHEXRT = 0.0;
  const int32_t alt = METHODCODES.liqentha.code;
  if (alt == 418) {
    pflag = 0;
    std::vector<double> lnphi(at(nc));
    double z = 0.0;
    int32_t st = 0;
    kvalfug::ACEXCESS.hex = 0.0;
    kvalfug::FLCALC(nc, x, lnphi, T, P, z, 1, flags, 0, st, pflag);
    return kvalfug::ACEXCESS.hex * kR * T * T;
  }
  if (alt == 419 || alt == 420) {
    MDLIQHA();
    const std::vector<double> d = mdreals(1, 4 * nc * nc);
    const std::size_t m = at(nc * nc);
    const std::span<const double> all(d);
    LIQHEXRT = RKHEX(nc, 8, T, y, all.subspan(0, m), all.subspan(m, m), all.subspan(2 * m, m), all.subspan(3 * m, m),
                     alt);
  } else if (alt != 417 && alt != 418 && METHODCODES.liqenth.code == 511) {
    auto& md = METHODDATA;
    const int32_t ncv = simdb::probdim(simdb::kPdVapourCount);
    const int32_t ib = md.idatabase, rb = md.rdatabase;
    md.idatabase += kvalfug::swintshift(ncv);
    md.rdatabase += kvalfug::swrealshift(ncv);
    std::vector<double> k(at(nc)), dk(at(nc));
    kvalfug::SPLIQCALL(ncv, T, P, y.first(at(ncv)), k, dk, u, 2, LIQHEXRT);
    md.idatabase = ib;
    md.rdatabase = rb;
  }
  return LIQHEXRT * kR * T;
}

// Ideal-solution route (codes 1, 5 and 511).
void ideal(int32_t code, int32_t nc, double T, double P, std::span<const double> x, std::span<const double> y,
           std::span<const int32_t> flags, double s, int32_t u, int32_t& pflag, std::span<double> hl,
           LiqEnthalpyOut& out) {
  const int32_t set = XPSETNUMBER(kLiqEnthalpyType);
  std::vector<double> HL(at(nc)), dHL(at(nc));
  XPCALC(kLiqEnthalpyType, set, nc, 0, u, 0, T, P, HL, dHL);
  // Above its critical temperature a component's liquid enthalpy goes on
  // from Tc with its heat capacity at the normal boiling point.
  const int32_t ncv = std::min(nc, simdb::probdim(simdb::kPdVapourCount));
  for (int32_t i = 1; i <= ncv; ++i) {
    const double tc = compconst(kCompTc, i);
    if (tc <= -1e35 || tc >= T) continue;
    std::vector<double> v(1), d(1);
    XPCALC(kLiqEnthalpyType, set, 1, i, 0, 0, tc, P, v, d);
    const double htc = v[0];
    XPCALC(kLiqEnthalpyType, set, 1, i, 1, 0, compconst(kCompTb, i), P, v, d);
    HL[at(i - 1)] = htc + (T - tc) * d[0];
    dHL[at(i - 1)] = d[0];
  }
  double h = 0.0, dh = 0.0;
  for (int32_t i = 0; i < nc; ++i) {
    if (x[at(i)] <= 0.0) continue;
    h += x[at(i)] * HL[at(i)];
    dh += x[at(i)] * dHL[at(i)];
  }
  const double e = excess(nc, T, P, x, y, flags, u, pflag);
  double pkg = 0.0;
  if (code == 5) {
    int32_t st = 0;
    addons::PKGENTHCALL(1, nc, x, pkg, st);
  }
  if (s > 0.0) {
    out.h = (s * e + h + pkg) / s;
    out.dhdt = u > 0 ? dh / s : 0.0;
  }
  if (THSETHEAD.fwpos > 0) water(T, P, out.hw, out.dhwdt);
  if (!hl.empty()) std::copy(HL.begin(), HL.end(), hl.begin());
}

// The liquid departure kernel of code: the liquid's departure route of the
// entropy dispatchers, but code 202, whose liquid enthalpy takes no
// Chao-Seader departure, only where the equation-of-state route serves it.
// None for a code that no route serves (no method named, or one without a
// liquid departure).
Departure kernel(int32_t code) {
  const Departure k = departurekind(code, 2);
  if (k != Departure::ChaoSeader) return k;
  return EOSROUTESERVES(code, EosCaller::Dispatcher) ? Departure::Eos : Departure::None;
}

// The departure HDEPRT = (H - Hig)/(R T) of the liquid at T and P by the
// code's kernel (y normalised and water-free, x as given), with dep the
// temperature term d(T HDEPRT)/dT at request r >= 3 (derivative digit u for
// the mixture methods) and the partial departures pd at request 4 (cubic
// codes). Returns 0, or the failure of the excess-energy model of the
// equation-of-state route.
int32_t departure(int32_t code, int32_t nc, double T, double P, std::span<const double> x, std::span<const double> y,
                  int32_t u, int32_t r, double& hd, double& dep, std::span<double> pd) {
  hd = dep = 0.0;
  double z = 0.0;  // the liquid root of the kernels, not handed back
  switch (kernel(code)) {
    case Departure::Tables: {
      const std::vector<double> d = mdreals(1, METHODDATA.rdatalen);
      double wm = 0, pr = 0, tr = 0;
      int32_t st = 0;
      CSDEPARTURE(2, nc, code, d, METHODDATA.rdatalen, y, T, P, wm, pr, tr, hd, dep, st);
      return 0;
    }
    case Departure::CsMix:
      CSMIXH(T, P, y, hd, dep, z, 2, u, code);
      return 0;
    case Departure::Pair:
      PAIRH(T, P, y, hd, dep, z, 2, u);
      return 0;
    case Departure::Chain: {
      const HscResults hsc = HSCRESULTS(code, 2, r, nc, T, P, x);
      hd = hsc.hr;
      dep = hsc.cpr;
      z = hsc.z;
      return 0;
    }
    case Departure::None:
    case Departure::Virial:      // a vapour's route only
    case Departure::ChaoSeader:  // not a kernel of the liquid (kernel)
      return 0;  // a user-added code (LIQENTHDATA refuses the others): the ideal gas
    case Departure::Eos:
      break;
  }
  kvalfug::CubicWork& w = LIQHWORK.cubic;
  w.size(at(nc));
  kvalfug::CubicOut& o = w.out;
  int32_t st = 0;
  EOSROUTE({.code = code, .phase = 2, .level = r, .nc = nc, .t = T, .p = P, .y = y}, o, st);
  if (st != 0) return st;
  hd = o.hr;
  dep = o.cpr;
  if (r >= 4 && !pd.empty()) {
    for (int32_t i = 0; i < nc; ++i) pd[at(i)] = o.hr + w.dhrdn[at(i)];
  }
  return 0;
}

void liqenthalpy(int32_t nc, double T, double P, std::span<const double> x, int32_t opt, int32_t& pflag,
                 std::span<double> hl, LiqEnthalpyOut& out) {
  out = LiqEnthalpyOut{};
  const int32_t code = METHODCODES.liqenth.code, option = METHODCODES.liqenth.option;
  const int32_t u = opt % 10, t = opt / 10 % 10;
  const bool user = ISUSERMETH(code);
  if (!user && METHPACKAGE(code) == 0) MDLIQH();
  auto& head = THSETHEAD;
  const int32_t w = head.fwpos;
  LiqHWork& work = LIQHWORK;
  work.y.assign(at(nc), 0.0);
  work.flags.assign(at(nc), 0);
  const std::span<const double> y = work.y;
  const std::span<const int32_t> flags = work.flags;
  double f = 0.0, s = 0.0;
  COMPNORM(nc, x, work.y, work.flags, 1, w, 1e-10, f, s);
  DRYCELLS.dryfrac = f;
  DRYCELLS.drypres = f * P;
  if (!(s > 0.0)) out.status = 2;  // nothing in the liquid, whatever the route
  // A user-added method answers first, with liquid water from the steam
  // tables beside it: route word 1 ends the call with its result, 2 sends
  // it to the departure route, anything else goes on.
  int32_t route = 0;
  if (user) {
    double zl = 0.0, zv = 0.0;
    addons::UkhsResults res{.phasevec = hl};
    addons::UKHSDISP(code, 6, 2, 2, nc, x, x, x, T, P, u, zl, zv, route, res);
    if (w > 0) water(T, P, out.hw, out.dhwdt);
    if (route == 1) {
      out.h = res.value;
      out.dhdt = res.dvdt;
      return;
    }
    if (route == addons::kUserUnavailable) {
      // The method is not available: the enthalpy is missing.
      out.h = out.dhdt = addons::kAltMissing;
      out.status = route;
      return;
    }
  }
  if (METHPACKAGE(code) >= 2) {
    // The alternative package; without it the enthalpy is missing.
    int32_t st = 0;
    addons::ALTHDRIVER(nc, T, P, x, u, t, code, 0, out.h, out.dhdt, hl, st);
    if (st != 0) {
      out.h = out.dhdt = addons::kAltMissing;
      out.status = st;
    }
    return;
  }
  if (!LIQENTHDATA(route)) {
    // A client's set may name a route whose data the database lacks, or no
    // liquid-enthalpy method: the liquid's enthalpy is missing, free water
    // has its steam tables.
    if (w > 0) water(T, P, out.hw, out.dhwdt);
    out.h = out.dhdt = kXpMissingValue;
    out.status = kXpNoData;
    return;
  }
  if (option != 3 && route != 2) {
    if (code == 511 || code == 1 || code == 5) {
      ideal(code, nc, T, P, x, y, flags, s, u, pflag, hl, out);
      return;
    }
    if (code == 202) {
      // The Chao-Seader route: its per-component liquid enthalpies are
      // left in the vapour's vector.
      CSGSENTH(2, u, t, x, nc, T, P, out.h, out.dhdt, out.hw, out.dhwdt, 217);
      if (t > 0 && !hl.empty())
        for (int32_t i = 1; i <= nc; ++i)
          if (i != w) hl[at(i - 1)] = VAPHWORK.hv[at(i - 1)];
      return;
    }
  }

  // Departure route.
  if (EOSNODATA(code, EosCaller::Dispatcher)) {
    if (w > 0) water(T, P, out.hw, out.dhwdt);
    out.h = out.dhdt = kXpMissingValue;
    out.status = kXpNoData;
    return;
  }
  XPCACHE(u, T, P);
  work.hi.assign(at(nc), 0.0);
  work.ci.assign(at(nc), 0.0);
  std::vector<double>& Hi = work.hi;
  std::vector<double>& Ci = work.ci;
  double hig = 0.0, cpig = 0.0;
  for (int32_t i = 1; i <= nc; ++i) {
    Hi[at(i - 1)] = thvec(kThIdealGasH, i);
    Ci[at(i - 1)] = u > 0 ? thvec(kThIdealGasCp, i) : 0.0;
    if (x[at(i - 1)] <= 0.0 || i == w) continue;
    hig += x[at(i - 1)] * Hi[at(i - 1)];
    cpig += x[at(i - 1)] * Ci[at(i - 1)];
  }
  const double xw = w > 0 ? x[at(w - 1)] : 0.0;
  if (w > 0) {
    water(T, P, out.hw, out.dhwdt);
    cpig += out.dhwdt * xw;
    if (t > 0) Hi[at(w - 1)] = out.hw;
  }
  if (s <= 0.0) {
    hig = cpig = 0.0;
  } else {
    hig /= s;
    cpig /= s;
  }
  work.pd.assign(at(nc), 0.0);
  const std::span<double> pd = work.pd;
  double hd = 0.0, dep = 0.0;
  int32_t st = 0;
  if (f > 0.0) {
    int32_t r = u == 1 ? 3 : 2;
    if (t >= 2) r = 4;
    if (code == 122 && r == 4) {
      r = 3;
      if (pflag == 0) pflag = 1;
    }
    if (code == 122 && u == 1) {
      // Backward difference of T HDEPRT over 1e-4 T.
      const double dT = 1e-4 * T;
      double hd1 = 0.0, unused = 0.0;
      st = departure(code, nc, T - dT, P, x, y, u, 2, hd1, unused, pd);
      if (st == 0) st = departure(code, nc, T, P, x, y, u, 3, hd, unused, pd);
      dep = (T * hd - (T - dT) * hd1) / dT;
    } else {
      st = departure(code, nc, T, P, x, y, u, r, hd, dep, pd);
    }
  }
  if (st != 0) {
    // A failed excess-energy model leaves no departure: without it the
    // liquid would be the ideal gas, with no latent heat below the vapour.
    out.h = out.dhdt = kXpMissingValue;
    out.status = st;
    return;
  }
  out.hdeprt = hd;
  out.h = f * kR * T * hd + hig;
  if (w > 0) out.h = s > 0.0 ? out.h + out.hw * xw / s : 0.0;
  out.dhdt = dep * kR * f + cpig;
  if (pflag == 0 && !hl.empty()) {
    for (int32_t i = 1; i <= nc; ++i) {
      if (i == w) continue;
      if (t == 1) hl[at(i - 1)] = Hi[at(i - 1)];
      if (t == 2) hl[at(i - 1)] = kR * T * pd[at(i - 1)] + Hi[at(i - 1)];
    }
    if (t == 1 && w > 0) hl[at(w - 1)] = out.hw - kR * T * hd;
  }
}


}  // namespace

bool LIQENTHDATA(int32_t route) {
  const int32_t code = METHODCODES.liqenth.code;
  if (METHPACKAGE(code) >= 2) return true;
  const bool departs = METHODCODES.liqenth.option == 3 || route == 2;
  if (!departs && (code == 511 || code == 1 || code == 5)) return XPHASDATA(kLiqEnthalpyType);
  if (!XPCACHEREADY()) return false;
  if ((!departs && code == 202) || ISUSERMETH(code) || kernel(code) != Departure::None) return true;
  // Without a departure the liquid would be the ideal gas, no latent heat
  // below the vapour: not available.
  NODATALINE(code <= 0 ? std::string("LIQUID ENTHALPY METHOD")
                       : "LIQUID ENTHALPY DEPARTURE FOR METHOD " + std::to_string(code));
  return false;
}

void LIQENTHALPY(int32_t nc, double T, double P, std::span<const double> x, int32_t opt, int32_t& pflag,
                 std::span<double> hl, LiqEnthalpyOut& out) {
  PMSTATECHECK("LIQENTHALPY", T, P, nc, x);
  const double stamp = datamgr::TIMERENTER(kTimeLIQENTHALPY);
  liqenthalpy(nc, T, P, x, opt, pflag, hl, out);
  datamgr::TIMERLEAVE(kTimeLIQENTHALPY, stamp);
}

}  // namespace propmethods
