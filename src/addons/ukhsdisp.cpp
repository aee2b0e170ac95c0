// UKHSDISP: the user-added method dispatch of the K-value, enthalpy,
// entropy and density requests.
#include "addons/ukhsdisp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "access/msgsink.h"
#include "access/uomconvert.h"
#include "addons/uaddummy.h"
#include "addons/useraddcom.h"
#include "datamgr/stdunits.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "datamgr/textutil.h"
#include "propmethods/drycells.h"
#include "propmethods/realvec.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpsvap.h"

namespace addons {

namespace {

// Unit sets and dimension classes of the conversions into the user set.
constexpr int32_t kSetInternal = 1, kSetUser = 5;
constexpr int32_t kClassTemp = 1, kClassTempDiff = 2, kClassPres = 4;
constexpr double kR = 8.314471;

// The composition divided by its own sum (a sum not above 0 taken as 1)
// into both areas, the compact one for its first 50 components.
void normalised(int32_t n, std::span<const double> c, float* full, float* compact) {
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) s += c[static_cast<std::size_t>(i)];
  if (!(s > 0.0)) s = 1.0;
  for (int32_t i = 0; i < n; ++i) full[i] = static_cast<float>(c[static_cast<std::size_t>(i)] / s);
  std::copy_n(full, std::min(n, kUserCompact), compact);
}

// The answer of the compact area taken into the full area.
void compactback(int32_t n) {
  UserAddCom& u = USERADDCOM;
  const UserAdd50& c = USERADD50;
  u.ixxflg = c.iuflag;
  u.iustat = c.iustat;
  u.iuphas = c.iuphas;
  std::copy(std::begin(c.iuwork), std::end(c.iuwork), u.iuwork);
  u.vuser1 = c.vuser1;
  u.vuser2 = c.vuser2;
  u.vuser3 = c.vuser3;
  u.vuser4 = c.vuser4;
  u.ywd = c.ywd;
  u.xwd = c.xwd;
  const int32_t m = std::min(n, kUserCompact);
  std::copy_n(c.xuser1, m, u.xuser1);
  std::copy_n(c.xuser2, m, u.xuser2);
  std::copy_n(c.xuser3, m, u.xuser3);
  std::copy_n(c.ruser1, m, u.ruser1);
  std::copy_n(c.ruser2, m, u.ruser2);
}

const char* requestname(int32_t kind) {
  switch (kind) {
    case 4: return "DENSITY";
    case 3: return "ENTROPY";
    case 2: return "ENTHALPY";
    default: return "K-VALUES";
  }
}

// A request of more components than an interface area holds (the full
// area, or the compact one the routine answered in) is not served: status
// "not available" with no values, after one message line.
void toomany(int32_t kind, int32_t r, int32_t n, int32_t room) {
  accessif::MSGSINK("USER-ADDED METHOD " + std::to_string(r) + ": " + requestname(kind) + " OF " + std::to_string(n) +
                    " COMPONENTS NOT ANSWERED, ITS AREA HOLDS " + std::to_string(room));
  UserAddCom& u = USERADDCOM;
  u.iustat = USERADD50.iustat = kUserUnavailable;
  u.vuser1 = u.vuser2 = u.vuser3 = u.vuser4 = 0.0f;
  u.ixxflg = kind;
  u.xwd = static_cast<float>(propmethods::THSETHEAD.xwsol);
  u.ywd = static_cast<float>(propmethods::THSETHEAD.kwpure);
}

// A request the user routine cannot serve ends the run.
[[noreturn]] void unserved(int32_t kind, int32_t r) {
  datamgr::MSGARGS.line.set(requestname(kind));
  datamgr::MSGARGS.ival[0] = r;
  datamgr::MSGABORT(1990001251, " ");
}

// The ideal gas of the second composition at t and p: H with dH/dT from
// the correlation cache (kind 2), or S with dS/dT (kind 3) from the
// ideal-gas entropies at 101.325 kPa with the ideal mixing term and the
// pressure term.
struct IdealGas {
  double value = 0.0, dvdt = 0.0;
};
IdealGas idealgas(int32_t kind, int32_t n, double t, double p, int32_t deriv) {
  const float* x = USERADDCOM.xuser2;
  IdealGas g;
  if (kind == 2) {
    propmethods::XPCACHE(deriv, t, p);
    for (int32_t i = 1; i <= n; ++i) {
      g.value += x[i - 1] * propmethods::thvec(propmethods::kThIdealGasH, i);
      if (deriv > 0) g.dvdt += x[i - 1] * propmethods::thvec(propmethods::kThIdealGasCp, i);
    }
    return g;
  }
  std::vector<double> si(static_cast<std::size_t>(n)), dsi(static_cast<std::size_t>(n));
  propmethods::XPSVAP({}, 1, 1, n, 0, t, p, deriv, propmethods::RealVec(si), propmethods::RealVec(dsi));
  double mix = 0.0;
  for (std::size_t i = 0; i < si.size(); ++i) {
    g.value += x[i] * si[i];
    g.dvdt += x[i] * dsi[i];
    if (x[i] > 0.0f) mix += x[i] * std::log(static_cast<double>(x[i]));
  }
  g.value -= kR * (mix + std::log(p / 101.325));
  return g;
}

// The enthalpy (kind 2) or entropy (kind 3) the routine answered, weighted
// with the second composition. The routine answers the dimensionless
// property (H/RT or S/R) at T in VUSER1 and at T + s in VUSER2, s the
// temperature step (1 K with derivatives, else 0); the property is that
// value times R T for H, times R for S.
void thermal(int32_t kind, int32_t n, double t, double p, int32_t deriv, int32_t& handled, UkhsResults& res) {
  const UserAddCom& u = USERADDCOM;
  handled = u.iustat >= 0 && u.iustat <= 2 ? 1 : 0;
  if (handled == 0) return;  // not answered: the caller goes on with its own methods
  const bool enthalpy = kind == 2;
  auto scale = [&](double temp) { return enthalpy ? kR * temp : kR; };
  const double s = deriv > 0 ? 1.0 : 0.0;
  const double answered = scale(t) * u.vuser1, change = scale(t + s) * u.vuser2 - answered;
  const std::size_t m = std::min(static_cast<std::size_t>(n), res.phasevec.size());
  auto hig = [](int32_t i) { return propmethods::thvec(propmethods::kThIdealGasH, i); };
  const IdealGas ig = u.iustat == 0 || (enthalpy && u.iustat == 1) ? idealgas(kind, n, t, p, deriv) : IdealGas{};
  if (u.iustat == 0) {
    // Departures from the ideal gas.
    res.value = ig.value + answered;
    res.dvdt = deriv > 0 ? ig.dvdt + change / s : 0.0;
    if (!enthalpy) return;
    for (std::size_t i = 0; i < m; ++i) res.phasevec[i] = hig(static_cast<int32_t>(i + 1)) + answered;
    return;
  }
  // The total property; without a step the change is left undivided.
  res.value = answered;
  res.dvdt = change;
  if (datamgr::FUZZYCMP(s, 0.0) != 0) res.dvdt /= s;
  if (!enthalpy) return;
  if (u.iustat == 2) {
    for (std::size_t i = 0; i < m; ++i) res.phasevec[i] = kR * t * u.ruser2[i];
    return;
  }
  // Each component carries the ideal gas plus the departure of the
  // water-free part, so that the components sum to H.
  const double f = propmethods::DRYCELLS.dryfrac;
  const double w = f > 1e-6 ? (res.value - ig.value) / f : 0.0;
  for (std::size_t i = 0; i < m; ++i) res.phasevec[i] = hig(static_cast<int32_t>(i + 1)) + w;
}

// Steps 9 and 10: the caller's results from the full area.
void results(int32_t kind, int32_t n, double t, double p, int32_t deriv, double& zl, double& zv, int32_t& handled,
             UkhsResults& res) {
  const UserAddCom& u = USERADDCOM;
  handled = 0;
  if (kind == 2 || kind == 3) thermal(kind, n, t, p, deriv, handled, res);
  if (kind == 4) {
    // Densities come back as the compressibility factors of both phases.
    zv = u.vuser3;
    zl = u.vuser4;
  }
  if (u.ixxflg <= 1) {
    propmethods::THSETHEAD.xwsol = u.xwd;
    propmethods::THSETHEAD.kwpure = u.ywd;
  }
  // A method that is not available: the caller fails the request.
  if (u.iustat == kUserUnavailable) handled = kUserUnavailable;
}

}  // namespace

void UKHSDISP(int32_t code, int32_t prop, int32_t kind, int32_t phase, int32_t nc, std::span<const double> c1,
              std::span<const double> c2, std::span<const double> c3, double t, double p, int32_t deriv,
              double& zl, double& zv, int32_t& handled) {
  UkhsResults res;
  UKHSDISP(code, prop, kind, phase, nc, c1, c2, c3, t, p, deriv, zl, zv, handled, res);
}

void UKHSDISP(int32_t code, int32_t prop, int32_t kind, int32_t phase, int32_t nc, std::span<const double> c1,
              std::span<const double> c2, std::span<const double> c3, double t, double p, int32_t deriv,
              double& zl, double& zv, int32_t& handled, UkhsResults& res) {
  UserAddCom& u = USERADDCOM;
  UserAdd50& c = USERADD50;
  const int32_t r = code % 100;
  // The full area carries the problem's limit of components; a larger
  // request cannot be served.
  if (nc > kUserComponents) {
    toomany(kind, r, nc, kUserComponents);
    results(kind, nc, t, p, deriv, zl, zv, handled, res);
    return;
  }
  const int32_t n = std::max(nc, 0), n50 = std::min(n, kUserCompact);
  const int32_t fw = propmethods::THSETHEAD.fwpos;
  c.iuflag = u.ixxflg = kind;
  u.ncuser = nc;
  c.ncuser = n50;  // a routine looping to it stays within the compact area
  c.iuphas = u.iuphas = phase;
  c.iwatfl = fw != 0 ? 2 : 1;
  c.iuout = u.iuout = datamgr::STDUNITS.trace;
  c.tuser = u.tuser = static_cast<float>(accessif::UOMCONVERT(t, kClassTemp, kSetInternal, kSetUser));
  c.dtuser = u.dtuser =
      static_cast<float>(accessif::UOMCONVERT(deriv > 0 ? 1.0 : 0.0, kClassTempDiff, kSetInternal, kSetUser));
  c.puser = u.puser = static_cast<float>(accessif::UOMCONVERT(p, kClassPres, kSetInternal, kSetUser));
  c.ywd = u.ywd = static_cast<float>(propmethods::THSETHEAD.kwpure);
  c.xwd = u.xwd = static_cast<float>(propmethods::THSETHEAD.xwsol);
  c.vuser1 = c.vuser2 = c.vuser3 = c.vuser4 = 0.0f;
  u.vuser1 = u.vuser2 = u.vuser3 = u.vuser4 = 0.0f;
  c.iustat = u.iustat = 0;
  u.ifwpos = fw;
  u.iktype = prop == 1 ? 1 : prop == 2 ? 2 : 0;
  u.iunew = 0;
  if (u.iuwork[0] == -2111111111) {
    std::fill(std::begin(u.iuwork), std::end(u.iuwork), 0);
    std::fill(std::begin(c.iuwork), std::end(c.iuwork), 0);
  }
  normalised(n, c1, u.xuser1, c.xuser1);
  normalised(n, c2, u.xuser2, c.xuser2);
  normalised(n, c3, u.xuser3, c.xuser3);
  std::fill(u.ruser1, u.ruser1 + n, 0.0f);
  std::fill(u.ruser2, u.ruser2 + n, 0.0f);
  std::fill(c.ruser1, c.ruser1 + n50, 0.0f);
  std::fill(c.ruser2, c.ruser2 + n50, 0.0f);

  USERCOEFLOAD(prop, false);

  const int32_t which = r >= 2 && r <= 15 ? r : 1;
  if (const UkhsRoutine f = UKHSROUTINES.routine[which - 1]) {
    f();
  } else {
    unsupplied("UKHS" + std::to_string(which));
  }

  if (u.iunew == 0) {
    // The compact area answered: it carries 50 components, so a request
    // of more cannot have been answered whole.
    if (n > kUserCompact) {
      toomany(kind, r, n, kUserCompact);
    } else {
      compactback(n);
    }
  }
  if (u.iustat == 99) unserved(kind, r);
  results(kind, n, t, p, deriv, zl, zv, handled, res);
}

}  // namespace addons
