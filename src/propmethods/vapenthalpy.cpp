// VAPENTHALPY: the correlation route of codes 1 and 5 and the departure
// route (ideal gas plus the departure of the code's method, plus free water).
#include "propmethods/vapenthalpy.h"

#include <algorithm>
#include <cstddef>

#include "addons/pkgenthcall.h"
#include "addons/altdrivers.h"
#include "addons/ukhsdisp.h"
#include "addons/useraddcom.h"
#include "datamgr/timing.h"
#include "kvalfug/tmdimer.h"
#include "kvalfug/tmvirhoc.h"
#include "propmethods/compnorm.h"
#include "propmethods/csdep.h"
#include "propmethods/densadapt.h"
#include "propmethods/eosroute.h"
#include "propmethods/mdload.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/methsets.h"
#include "propmethods/pmbadinput.h"
#include "propmethods/realvec.h"
#include "propmethods/thsethead.h"
#include "propmethods/wprop.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpcomp.h"

namespace propmethods {

namespace {

using std::size_t;
constexpr double kR = 8.314471;

// The work vectors only grow and are not cleared. They can be longer than the present n and hold
// values of an earlier call, so users take spans of the first n elements and set what they read.
void grow(size_t n) {
  VapHWork& w = VAPHWORK;
  for (auto* v : {&w.y, &w.hv, &w.dhv, &w.v903, &w.dv903, &w.cp, &w.pd})
    if (v->size() < n) v->resize(n);
  if (w.flags.size() < n) w.flags.resize(n);
}

// Codes 1 and 5 with an option digit other than 3: component correlations.
void correlation(int32_t code, int32_t nc, double t, double p, std::span<const double> x, int32_t u, int32_t tdig,
                 double s, double& h, double& dhdt) {
  VapHWork& w = VAPHWORK;
  const size_t n = static_cast<size_t>(nc);
  const int32_t set211 = XPSETNUMBER(211), set903 = XPSETNUMBER(903);
  // Type 211 goes to hv and type 903 to v903, with their temperature derivatives beside them. The
  // enthalpy of a component is the sum of the two.
  XPCALC(211, set211, nc, 0, u, 0, t, p, RealVec(std::span<double>(w.hv.data(), n)),
         RealVec(std::span<double>(w.dhv.data(), n)));
  XPCALC(903, set903, nc, 0, u, 0, t, p, RealVec(std::span<double>(w.v903.data(), n)),
         RealVec(std::span<double>(w.dv903.data(), n)));
  double sum = 0.0, dsum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const auto comp = static_cast<int32_t>(i + 1);
    const double tc = compconst(kCompTc, comp);
    // Without a critical temperature there is no point to extrapolate from: both correlations
    // stand at t, and only a negative type 903 value is raised to 0.
    if (tc < -1e35) {
      w.v903[i] = std::max(w.v903[i], 0.0);
    } else if (t > tc) {
      // Above tc the type 211 value is continued as a straight line: v is its value at tc, c its
      // slope at the component's kCompTb temperature. At tc + 50 this gives v + 50 c. The second
      // call also overwrites d, which is not used. The type 903 part is zero up there.
      double v = 0.0, d = 0.0, c = 0.0;
      XPCALC(211, set211, 1, comp, 0, 0, tc, p, RealVec(std::span<double>(&v, 1)), RealVec(std::span<double>(&d, 1)));
      XPCALC(211, set211, 1, comp, 1, 0, compconst(kCompTb, comp), p, RealVec(std::span<double>(&d, 1)),
             RealVec(std::span<double>(&c, 1)));
      w.hv[i] = v + (t - tc) * c;
      w.dhv[i] = c;
      w.v903[i] = 0.0;
      w.dv903[i] = 0.0;
    }
    sum += (w.hv[i] + w.v903[i]) * x[i];
    if (u > 0) dsum += x[i] * (w.dhv[i] + w.dv903[i]);
  }
  double pkg = 0.0;
  if (code == 5) {
    int32_t st = 0;
    addons::PKGENTHCALL(1, nc, x, pkg, st);
  }
  h = pkg + sum;
  dhdt = dsum;
  // The sums were formed with x as passed in, so they are brought to one mole by the total from
  // COMPNORM. A zero total leaves them undivided.
  if (s > 0.0) {
    h /= s;
    dhdt /= s;
  }
  // The per-component results are completed only after the mixture sum, which adds v903 itself and
  // would otherwise count it twice.
  if (tdig > 0)
    for (size_t i = 0; i < n; ++i) w.hv[i] += w.v903[i];
}

// Departures of the virial and dimer vapours: HR/RT and CpR/R of the kernel
// at the level asked.
void kerneldeparture(int32_t code, int32_t nc, double t, double p, std::span<const double> comp, int32_t level,
                     double& dep, double& ddep, double& z) {
  const size_t n = static_cast<size_t>(nc);
  const std::vector<double> d = mdreals(1, METHODDATA.rdatalen);
  std::vector<double> lnphi(n), dt(n), dp(n), dn(n * n);
  if (code == 115) {
    // Pairs including each component with itself: n = 3 gives np = 6, so parea has 45 elements and
    // work 60.
    const size_t np = n * (n + 1) / 2;
    std::vector<double> parea(7 * np + n), work(7 * np + 6 * n);
    kvalfug::VirHocOut out;
    out.lnphi = lnphi;
    out.dlnphidt = dt;
    out.dlnphidp = dp;
    out.dlnphidn = dn;
    kvalfug::TMVIRHOC(d, level, 9, nc, p, t, comp, out, parea, work);
    dep = out.hr;
    ddep = out.cpr;
    z = out.z;
  } else {
    const size_t np = n * (n + 1) / 2;
    std::vector<int32_t> iw(2 * n);
    std::vector<double> work(np + 4 * n + n * n);
    kvalfug::DimerOut out;
    out.lnphi = lnphi;
    out.dlnphidt = dt;
    const std::span<const double> ds(d);
    // The dimer kernel reads two consecutive blocks of np values from the start of the method
    // data. The loaded data must therefore hold at least 2 np reals.
    kvalfug::TMDIMER(t, p, 2, nc, comp, iw, work, ds.subspan(0, np), ds.subspan(np, np), level, out);
    dep = out.hr;
    ddep = out.cpr;
    z = out.z;
  }
}

// The departure (H - Hig)/(R T), its temperature term and the partial
// departures (request 4) of the water-free vapour by code.
void departure(int32_t code, int32_t nc, double t, double p, std::span<const double> x, int32_t u, int32_t tdig,
               int32_t r, double& dep, double& ddep, double& z) {
  VapHWork& w = VAPHWORK;
  const size_t n = static_cast<size_t>(nc);
  const std::span<const double> y(w.y.data(), n);
  // Most methods take the water-free composition y at the water-free pressure pm. Codes 201 and
  // 215 to 218 take y at the full p, and codes 125 to 128 take x, water included, at the full p.
  const double pm = DRYCELLS.drypres;
  if (code == 201 || (code >= 215 && code <= 218)) {
    const std::vector<double> d = mdreals(1, METHODDATA.rdatalen);
    double wm = 0.0, pr = 0.0, tr = 0.0;
    int32_t st = 0;
    // This call is not given z, so the caller's z stays as it was.
    CSDEPARTURE(1, nc, code, d, static_cast<int32_t>(d.size()), y, t, p, wm, pr, tr, dep, ddep, st);
  } else if (code == 203 || code == 204 || (code >= 211 && code <= 214)) {
    CSMIXH(t, pm, y, dep, ddep, z, 1, u, code);
  } else if (code == 110) {
    PAIRH(t, pm, y, dep, ddep, z, 1, u);
  } else if (code == 115) {
    // Level 3 adds the temperature term to the departure. The level is formed from u here, so the
    // partial request 4 in r does not reach this method.
    kerneldeparture(code, nc, t, pm, y, u == 1 ? 3 : 2, dep, ddep, z);
  } else if (code == 123) {
    kerneldeparture(code, nc, t, pm, y, r, dep, ddep, z);
  } else if (code >= 125 && code <= 128) {
    const HscResults hsc = HSCRESULTS(code, 1, tdig >= 2 ? 4 : (u == 1 ? 3 : 2), nc, t, p, x);
    dep = hsc.hr;
    ddep = hsc.cpr;
    z = hsc.z;
  } else {
    // These vectors are not sized by grow. They are sized and zeroed here, before the spans below
    // are taken, because a reallocation would leave such spans dangling.
    for (auto* v : {&w.lnphi, &w.dlnphidt, &w.dlnphidp, &w.dzdn}) v->assign(n, 0.0);
    w.dlnphidn.assign(n * n, 0.0);
    kvalfug::CubicOut out;
    out.lnphi = w.lnphi;
    out.dlnphidt = w.dlnphidt;
    out.dlnphidp = w.dlnphidp;
    out.dlnphidn = w.dlnphidn;
    out.dhrdn = std::span<double>(w.pd.data(), n);
    out.dzdn = w.dzdn;
    int32_t st = 0;
    EOSROUTE({.code = code, .phase = 1, .level = r, .nc = nc, .t = t, .p = pm, .y = y}, out, st);
    // The caller set dep and ddep to zero before the call, and they remain so on this return.
    if (st != 0) return;  // a code the route does not serve: the ideal gas
    dep = out.hr;
    ddep = out.cpr;
    z = out.z;
    // Adding the mixture departure to the composition derivative gives the partial departure of
    // each component: a departure of -0.5 and a derivative of 0.1 give -0.4.
    if (r == 4)
      for (size_t i = 0; i < n; ++i) w.pd[i] += out.hr;
  }
}

void vapenthalpy(int32_t nc, double& t, double p, std::span<const double> x, double& h, double& dhdt, double& hw,
                 double& dhw, double& z, int32_t option, int32_t& status, int32_t& partial, double& hdeprt) {
  const MethEntry& me = METHODCODES.vapenth;
  const int32_t code = me.code;
  status = 0;
  // The units digit u asks for the temperature derivative, the tens digit tdig for per-component
  // values in w.hv: option 21 is u = 1, tdig = 2.
  const int32_t u = option % 10, tdig = (option / 10) % 10;
  const size_t n = static_cast<size_t>(std::max(nc, 0));
  grow(n);
  VapHWork& w = VAPHWORK;
  // Code 122 gets the temperature derivative of its departure by a forward difference. The first
  // pass runs at t0 + dt, the second at t0 again, and the results come from the second. At 300 K
  // the step is 0.03 K.
  const bool numeric = code == 122 && u == 1;
  const double dt = numeric ? 1e-4 * t : 0.0;
  const double t0 = t;
  if (numeric) t = t0 + dt;
  const int32_t wpos = THSETHEAD.fwpos;
  double f1 = 0.0;
  for (int pass = 1;; ++pass) {
    double ddep = 0.0;
    hw = dhw = 0.0;
    hdeprt = 0.0;
    if (!(code >= 901 && code <= 915) && METHPACKAGE(code) == 0) MDVAPH();
    double s = 0.0;
    COMPNORM(nc, x, std::span<double>(w.y.data(), n), std::span<int32_t>(w.flags.data(), n), 1, wpos, 1e-10,
             DRYCELLS.dryfrac, s);
    // The departure methods read this shared cell, so it must be set before departure() is called.
    // A water-free fraction of 0.9 at p = 1000 gives 900.
    DRYCELLS.drypres = DRYCELLS.dryfrac * p;
    // A user-added method answers first: route word 1 ends the call with its
    // result, 2 sends it to the departure route, anything else goes on.
    int32_t route = 0;
    if (code >= 901 && code <= 915) {
      double zl = 0.0;
      addons::UkhsResults res{.phasevec = std::span<double>(w.hv.data(), n)};
      addons::UKHSDISP(code, 7, 2, 1, nc, x, x, x, t, p, u, zl, z, route, res);
      if (route == 1) {
        h = res.value;
        dhdt = res.dvdt;
        return;
      }
      if (route == addons::kUserUnavailable) {
        // The method is not available: the enthalpy is missing.
        h = dhdt = addons::kAltMissing;
        status = route;
        return;
      }
    }
    if (METHPACKAGE(code) >= 2) {
      // The alternative package; without it the enthalpy is missing.
      int32_t st = 0;
      addons::ALTHDRIVER(nc, t, p, x, u, tdig, code, 0, h, dhdt, std::span<double>(w.hv.data(), n), st);
      if (st != 0) {
        h = dhdt = addons::kAltMissing;
        status = st;
      }
      return;
    }
    // Route 2 from a user method changes which data are needed: the departure route is then
    // checked even when the code is 1 or 5.
    if (!VAPENTHDATA(route)) {
      // A client's set may name a route whose data the database lacks.
      h = dhdt = kXpMissingValue;
      status = kXpNoData;
      return;
    }
    // Option digit 3 or route 2 passes these direct routes by and goes on to the ideal gas plus
    // departure.
    if (me.option != 3 && route != 2) {
      if (code == 1 || code == 5) {
        correlation(code, nc, t, p, x, u, tdig, s, h, dhdt);
        return;
      }
      if (code == 202) {
        CSGSENTH(1, u, tdig, x, nc, t, p, h, dhdt, hw, dhw, 217);
        return;
      }
    }
    if (EOSNODATA(code, EosCaller::Dispatcher)) {
      h = dhdt = kXpMissingValue;
      status = kXpNoData;
      return;
    }
    // This must come before the thvec reads below, and again in each pass, because the ideal-gas
    // values belong to the current t.
    XPCACHE(u, t, p);
    double hig = 0.0, cpig = 0.0;
    for (size_t i = 0; i < n; ++i) {
      hig += x[i] * thvec(kThIdealGasH, static_cast<int32_t>(i + 1));
      if (u > 0) cpig += x[i] * thvec(kThIdealGasCp, static_cast<int32_t>(i + 1));
    }
    // Without free water wpos is 0 and this index wraps to a huge value, so it may be used only
    // behind a wpos > 0 test.
    const size_t iw = static_cast<size_t>(wpos - 1);
    if (wpos > 0) {
      // The ideal-gas share of free water is taken out of the sums because its enthalpy comes from
      // the steam tables below. Water at or below 1e-10 then adds nothing.
      hig -= x[iw] * thvec(kThIdealGasH, wpos);
      if (u > 0) cpig -= x[iw] * thvec(kThIdealGasCp, wpos);
    }
    if (wpos > 0 && x[iw] > 1e-10) {
      WPROP(kWpEnthalpy, THSETHEAD.setopt[2], t, p, hw, dhw, kWpSteam, THSETHEAD.setopt[1], 0, 6,
            DRYCELLS.drypres);
      // The water term joins cpig before the division by s. The matching enthalpy hw is kept
      // apart, as it is also an output, and is divided by s when h is formed.
      cpig += dhw * x[iw];
      if (tdig > 0) w.hv[iw] = hw;
    }
    if (s > 0.0) {
      hig /= s;
      cpig /= s;
    }
    // Only the equation-of-state branch of departure() writes pd. Zeros here make the partial
    // enthalpies of the other methods plain ideal-gas values instead of leftovers of an earlier
    // call.
    if (tdig == 2) std::fill(w.pd.begin(), w.pd.begin() + static_cast<std::ptrdiff_t>(n), 0.0);
    if (DRYCELLS.dryfrac > 0.0) {
      // Level 2 gives the departure, 3 adds its temperature term and 4 the partial departures,
      // which take precedence over u.
      int32_t r = tdig == 2 ? 4 : (u == 1 ? 3 : 2);
      if (code == 122) {
        // Code 122 does not go to level 4. The request is lowered to 3, and partial goes from 0 to
        // 1, which also skips the filling of w.hv at the end.
        if (r == 4) {
          r = 3;
          if (partial == 0) partial = 1;
        }
        // The first pass needs only the departure itself, since its temperature term is replaced
        // by the difference quotient.
        if (numeric) r = pass == 1 ? 2 : 3;
      }
      departure(code, nc, t, p, x, u, tdig, r, hdeprt, ddep, z);
    }
    if (numeric && pass == 1) {
      f1 = t * hdeprt;
      t = t0;
      continue;
    }
    // The quantity differenced is T (H - Hig)/(R T), so the quotient is the heat-capacity
    // departure over R. With -0.1 at 300 K and -0.0999 at 300.03 K it is (-29.973 + 30) / 0.03,
    // about 0.9.
    if (numeric) ddep = (f1 - t * hdeprt) / dt;
    if (DRYCELLS.dryfrac <= 0.0) ddep = 0.0;
    // The departure is per mole of water-free vapour, so dryfrac scales it to the whole vapour:
    // -0.1 at 300 K with dryfrac 0.9 adds about -224.5 to hig.
    h = hdeprt * kR * t * DRYCELLS.dryfrac + hig;
    if (wpos > 0 && s > 0.0) h += hw * x[iw] / s;
    dhdt = ddep * kR * DRYCELLS.dryfrac + cpig;
    if (partial == 0 && tdig > 0) {
      for (size_t i = 0; i < n; ++i) {
        // The water element keeps the steam-table value stored above. For the others tdig 1 gives
        // the ideal-gas enthalpy and tdig 2 adds the partial departure times R T.
        if (static_cast<int32_t>(i + 1) == wpos) continue;
        const double hi = thvec(kThIdealGasH, static_cast<int32_t>(i + 1));
        w.hv[i] = tdig == 1 ? hi : kR * t * w.pd[i] + hi;
      }
    }
    return;
  }
}


}  // namespace

// The tests follow the order of the branches in vapenthalpy(): a package of kind 2 or above needs
// no data here, the correlation route needs both of its property types, and the rest need the
// ideal-gas cache. A change to the route conditions there has to be made here as well.
bool VAPENTHDATA(int32_t route) {
  const MethEntry& me = METHODCODES.vapenth;
  if (METHPACKAGE(me.code) >= 2) return true;
  if (me.option != 3 && route != 2 && (me.code == 1 || me.code == 5))
    return XPHASDATA(kXpLiquidH) && XPHASDATA(kXpVaporization);
  return XPCACHEREADY();
}

void VAPENTHALPY(int32_t nc, double& t, double p, std::span<const double> x, double& h, double& dhdt, double& hw,
                 double& dhw, double& z, int32_t option, int32_t& status, int32_t& partial, double& hdeprt) {
  // The state is checked before the timer starts. All the early returns of vapenthalpy() come back
  // here, so each timer entry is matched by its leave.
  PMSTATECHECK("VAPENTHALPY", t, p, nc, x);
  const double stamp = datamgr::TIMERENTER(kTimeVAPENTHALPY);
  vapenthalpy(nc, t, p, x, h, dhdt, hw, dhw, z, option, status, partial, hdeprt);
  datamgr::TIMERLEAVE(kTimeVAPENTHALPY, stamp);
}

}  // namespace propmethods
