// UKHSDISP: the user-added method dispatch of the K-value, enthalpy,
// entropy and density requests.
#include "addons/ukhsdisp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "addons/useraddcom.h"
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

void normalised(int32_t nc, std::span<const double> c, float* out) {
  double s = 0.0;
  for (int32_t i = 0; i < nc; ++i) s += c[i];
  if (!(s > 0.0)) s = 1.0;
  for (int32_t i = 0; i < nc; ++i) out[i] = static_cast<float>(c[i] / s);
}

constexpr double kR = 8.314471;

const char* requestname(int32_t kind) {
  switch (kind) {
    case 4: return "DENSITY";
    case 3: return "ENTROPY";
    case 2: return "ENTHALPY";
    default: return "K-VALUES";
  }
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
  const int32_t n = std::clamp(nc, 0, kUserComponents);
  u.ixxflg = kind;
  u.iustat = 0;
  u.ncuser = nc;
  u.iuphas = phase;
  u.iuout = 0;
  u.tuser = static_cast<float>(t);
  u.dtuser = deriv > 0 ? 1.0f : 0.0f;
  u.puser = static_cast<float>(p);
  u.vuser1 = u.vuser2 = u.vuser3 = u.vuser4 = 0.0f;
  u.ifwpos = propmethods::THSETHEAD.fwpos;
  u.iktype = prop == 1 ? 1 : prop == 2 ? 2 : 0;
  u.iunew = 0;
  if (u.iuwork[0] == -2111111111) std::fill(std::begin(u.iuwork), std::end(u.iuwork), 0);
  normalised(n, c1, u.xuser1);
  normalised(n, c2, u.xuser2);
  normalised(n, c3, u.xuser3);
  std::fill(u.ruser1, u.ruser1 + n, 0.0f);
  std::fill(u.ruser2, u.ruser2 + n, 0.0f);
  const int32_t r = code % 100;
  const int32_t which = r >= 2 && r <= 15 ? r : 1;
  if (UKHSROUTINES.routine[which - 1] == nullptr) {
    datamgr::MSGARGS.line.set("UKHS" + std::to_string(which));
    datamgr::MSGABORT(1700010034, "UKHS" + std::to_string(which));
  }
  UKHSROUTINES.routine[which - 1]();
  if (u.iustat == 99) {
    datamgr::MSGARGS.line.set(requestname(kind));
    datamgr::MSGARGS.ival[0] = r;
    datamgr::MSGABORT(1990001251, " ");
  }
  handled = 0;
  if (kind == 2 || kind == 3) thermal(kind, n, t, p, deriv, handled, res);
  if (kind == 4) {
    // Densities come back as the compressibility factors of both phases.
    zv = u.vuser3;
    zl = u.vuser4;
  }
}

}  // namespace addons
