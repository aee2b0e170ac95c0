// The entropy dispatchers of a vapour and a liquid phase: the departure
// route shared by both and the correlation routes of each.
#include "propmethods/phaseentropy.h"

#include <cmath>
#include <vector>

#include "addons/altdrivers.h"
#include "addons/ukhsdisp.h"
#include "addons/useraddcom.h"
#include "datamgr/textutil.h"
#include "propmethods/compnorm.h"
#include "propmethods/csdep.h"
#include "propmethods/csmixmethod.h"
#include "propmethods/densadapt.h"
#include "propmethods/drycells.h"
#include "propmethods/eosroute.h"
#include "propmethods/mdload.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/pairmethod.h"
#include "propmethods/methsets.h"
#include "propmethods/pmbadinput.h"
#include "propmethods/realvec.h"
#include "propmethods/thsethead.h"
#include "propmethods/wprop.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpsvap.h"

namespace propmethods {

namespace {

constexpr double kR = 8.314471;
constexpr double kMissing = -1.5e35;

// The composition normalised on a water-free basis, with DRYFRAC, DRYPRES
// and the total of x.
struct Norm {
  std::vector<double> y;
  double total = 0.0;
  int32_t w = 0;
};
Norm normalise(int32_t nc, std::span<const double> x, double p) {
  Norm n;
  n.y.resize(static_cast<std::size_t>(nc));
  std::vector<int32_t> flags(static_cast<std::size_t>(nc));
  n.w = THSETHEAD.fwpos;
  COMPNORM(nc, x, n.y, flags, 1, n.w, 1e-10, DRYCELLS.dryfrac, n.total);
  DRYCELLS.drypres = DRYCELLS.dryfrac * p;
  return n;
}

// x_w of the free water (0 without).
double waterof(const Norm& n, std::span<const double> x) {
  return n.w > 0 && n.w <= static_cast<int32_t>(x.size()) ? x[static_cast<std::size_t>(n.w - 1)] : 0.0;
}

// Molar entropy of water at t and p as steam (phase 1) or liquid (2), the
// steam at its own partial pressure (p less DRYPRES).
double waterentropy(int32_t phase, double t, double p) {
  double sw = 0.0, unused = 0.0;
  WPROP(kWpEntropy, THSETHEAD.setopt[2], t, p, sw, unused, phase, THSETHEAD.setopt[1], 0, 0, DRYCELLS.drypres);
  return sw;
}

// The ideal mixing term of the molar composition x / total:
// sum (x_i/total) ln(x_i/total) = (sum x_i ln x_i)/total - ln total.
double mixterm(std::span<const double> x, double total) {
  double sum = 0.0;
  for (double xi : x) {
    if (xi > 0.0) sum += xi * std::log(xi);
  }
  return sum / total - std::log(total);
}

// The departure D of the water-free phase by code: the tables, the mixture
// and pair-parameter methods and the equation-of-state route on y at pm; the
// hard-sphere-chain methods on x with its water at p; the vapour of codes
// 115 and 123 by the virial and dimerisation methods at pm; code 202 on y at
// pm. False when no route serves the code, or code 202 lacks its data.
bool departure(int32_t code, int32_t phase, int32_t nc, double t, double p, double pm, std::span<const double> x,
               const std::vector<double>& y, double& z, double& d) {
  switch (departurekind(code, phase)) {
    case Departure::None: return false;
    case Departure::Tables: CSENT(nc, phase, t, pm, y, d, mdreals(1, METHODDATA.rdatalen), code); return true;
    case Departure::CsMix: CSMIXENT(t, pm, y, d, z, phase, code); return true;
    case Departure::Pair: {
      std::vector<int32_t> flags(y.size());
      for (std::size_t i = 0; i < y.size(); ++i) flags[i] = y[i] > 1e-10 ? 1 : 0;
      PAIRENT(t, pm, y, d, z, flags, phase);
      return true;
    }
    case Departure::Chain: z = HSCPHASE(code, phase, 2, nc, t, p, x, d); return true;
    case Departure::Virial: {
      // A state the virial correlation cannot serve (beyond its densities)
      // counts as the ideal gas, as the vapour's enthalpy does there.
      int32_t status = 0;
      z = VAPVIRIAL(code, 2, nc, t, pm, y, d, status);
      return status == 0;
    }
    case Departure::ChaoSeader: return CSGSENT(phase, nc, t, pm, y, d);
    case Departure::Eos: break;
  }
  kvalfug::CubicWork w(static_cast<std::size_t>(nc));
  kvalfug::CubicOut& out = w.out;
  int32_t status = 0;  // a served code: not 100; a failed excess-energy model is not taken up here
  EOSROUTE({.code = code, .phase = phase, .level = 2, .nc = nc, .t = t, .p = pm, .y = y}, out, status);
  z = out.z;
  d = out.sr;
  return true;
}

// A route whose correlation data the database does not hold gives a
// missing entropy and derivative (true): a client's request may name a set
// without them.
bool nodata(int32_t type, double& s, double& dsdt) {
  if (XPHASDATA(type)) return false;
  s = dsdt = kMissing;
  return true;
}

// The departure of the ideal liquid of a code without one of its own: the
// liquid whose fugacities are y_i Ps_i, Ps the vapour pressures of the
// set's correlations (those of the ideal K-values Ps/P), so that it is in
// equilibrium with its ideal-gas vapour. From G - Gig = RT sum y_i
// ln(Ps_i/101.325), D = -sum y_i (ln(Ps_i/101.325) + T dPs_i/dT / Ps_i);
// a component's liquid then lies (H_ig - H_l)/T = RT dln Ps/dT below its
// ideal gas at its vapour pressure. False when a vapour pressure is not
// positive.
bool idealliquid(double t, double p, const std::vector<double>& y, double& d) {
  PROPREFRESH(1, t, p);
  d = 0.0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    if (y[i] <= 0.0) continue;
    const double ps = thvec(kThVapPres, static_cast<int32_t>(i + 1)),
                 dps = thvec(kThVapPresDT, static_cast<int32_t>(i + 1));
    if (!(ps > 0.0) || !std::isfinite(dps)) return false;
    d -= y[i] * (std::log(ps / 101.325) + t * dps / ps);
  }
  return true;
}

// Departure route of either phase. The vapour of a code without a
// departure is the ideal gas, the liquid the ideal liquid (idealliquid).
// Without the ideal-gas enthalpy data, or the vapour pressures such a
// liquid takes, S and dS/dT are missing.
void departure_route(int32_t phase, int32_t code, int32_t nc, double t, double p, std::span<const double> x,
                     const Norm& n, std::span<const int32_t> kinds, double& s, double& dsdt, double& z) {
  if (nodata(kXpIdealGasH, s, dsdt)) return;
  if (DRYCELLS.dryfrac > 0.0 && departurekind(code, phase) == Departure::Eos &&
      EOSNODATA(code, EosCaller::Dispatcher)) {
    s = dsdt = kMissing;
    return;
  }
  double d = 0.0;
  if (DRYCELLS.dryfrac > 0.0) {
    const double pm = phase == 1 ? DRYCELLS.drypres : p;
    if (!departure(code, phase, nc, t, p, pm, x, n.y, z, d)) {
      // The entropies Si refer to 101.325 kPa.
      if (phase == 1) {
        d = std::log(101.325 / pm);
      } else if (!PROPREFRESHREADY() || !idealliquid(t, p, n.y, d)) {
        s = dsdt = kMissing;
        return;
      }
    }
  }
  std::vector<double> si(static_cast<std::size_t>(nc)), dsi(static_cast<std::size_t>(nc));
  XPSVAP(kinds, 1, 1, nc, 0, t, p, 0, RealVec(si), RealVec(dsi));
  double sig = 0.0;
  for (int32_t i = 0; i < nc; ++i) sig += x[static_cast<std::size_t>(i)] * si[static_cast<std::size_t>(i)];
  const double xw = waterof(n, x);
  if (n.w > 0) sig -= xw * si[static_cast<std::size_t>(n.w - 1)];
  sig /= n.total;
  s = sig;
  if (DRYCELLS.dryfrac > 0.0) s += kR * DRYCELLS.dryfrac * (d - mixterm(x, n.total));
  if (n.w > 0) s += waterentropy(phase, t, p) * xw / n.total;
}

}  // namespace

Departure departurekind(int32_t code, int32_t phase) {
  if (code == 201 || (code >= 215 && code <= 218)) return Departure::Tables;
  if (code == 203 || code == 204 || (code >= 211 && code <= 214)) return Departure::CsMix;
  if (code == 110) return Departure::Pair;
  if (code >= 125 && code <= 128) return Departure::Chain;
  if (phase == 1 && (code == 115 || code == 123)) return Departure::Virial;
  if (code == 202) return Departure::ChaoSeader;
  return EOSROUTESERVES(code, EosCaller::Dispatcher) ? Departure::Eos : Departure::None;
}

bool HASDEPARTURE(int32_t code, int32_t phase) { return departurekind(code, phase) != Departure::None; }

namespace {

// A user-added method (codes 901 to 915) answers first: its route word is 1
// when the result is final (S and dS/dT set; both missing when the method
// is not available), 2 for the departure route and anything else (0 for
// the other codes) for the ordinary route.
int32_t userentropy(int32_t code, int32_t phase, int32_t nc, double t, double p, std::span<const double> x,
                    double& s, double& dsdt, double& z) {
  int32_t route = 0;
  if (!ISUSERMETH(code)) return route;
  addons::UkhsResults res;
  double other = 0.0;  // the compressibility slot of the other phase
  addons::UKHSDISP(code, phase == 1 ? 11 : 10, 3, phase, nc, x, x, x, t, p, 0, phase == 1 ? other : z,
                   phase == 1 ? z : other, route, res);
  if (route == 1) {
    s = res.value;
    dsdt = res.dvdt;
  }
  if (route == addons::kUserUnavailable) {
    s = dsdt = kMissing;
    return 1;
  }
  return route;
}

// Ideal solution of the liquid enthalpy correlations, in the runs of the
// component kinds 3, 7 and the rest.
double liquid_solution(int32_t nc, double t, double p, std::span<const double> x, const Norm& n,
                       std::span<const int32_t> kinds) {
  int32_t m3 = 0, m7 = 0;
  for (int32_t i = 0; i < nc && i < static_cast<int32_t>(kinds.size()); ++i) {
    if (kinds[static_cast<std::size_t>(i)] == 3) ++m3;
    if (kinds[static_cast<std::size_t>(i)] == 7) ++m7;
  }
  std::vector<double> si(static_cast<std::size_t>(nc)), dsi(static_cast<std::size_t>(nc));
  const int32_t bounds[] = {0, m3, m3 + m7, nc};
  for (int k = 0; k < 3; ++k) {
    const int32_t first = bounds[k] + 1, last = bounds[k + 1];
    if (last < first) continue;
    const auto off = static_cast<std::size_t>(first - 1);
    const auto len = static_cast<std::size_t>(last - first + 1);
    XPSVAP(kinds.size() > off ? kinds.subspan(off) : kinds, 2, first, last, 0, t, p, 0,
           RealVec(std::span<double>(si).subspan(off, len)), RealVec(std::span<double>(dsi).subspan(off, len)));
  }
  double sl = 0.0;
  for (int32_t i = 0; i < nc; ++i) sl += x[static_cast<std::size_t>(i)] * si[static_cast<std::size_t>(i)];
  const double xw = waterof(n, x);
  if (n.w > 0) sl -= xw * si[static_cast<std::size_t>(n.w - 1)];
  sl /= n.total;
  if (DRYCELLS.dryfrac > 0.0) sl -= kR * DRYCELLS.dryfrac * mixterm(x, n.total);
  if (n.w > 0) sl += waterentropy(2, t, p) * xw / n.total;
  return sl;
}

}  // namespace

void CSENT(int32_t nc, int32_t phase, double t, double p, std::span<const double> y, double& d,
           std::span<const double> r, int32_t code) {
  double wm = 0.0, pr = 0.0, tr = 0.0, hdep = 0.0, dhdep = 0.0, s1 = 0.0;
  int32_t status = 0;
  CSDEPARTURE(phase, nc, code, r, static_cast<int32_t>(r.size()), y, t, p, wm, pr, tr, hdep, dhdep, status);
  d = 0.0;
  REDPOLYTAB(s1, 0.0, d, status, phase, wm, pr, tr);
  d -= std::log(p / 101.325);
}

void CSMIXENT(double t, double p, std::span<const double> y, double& d, double& z, int32_t phase, int32_t code) {
  const std::vector<double> fluids = mdreals(1, 24), vstart = mdreals(25, 40), lstart = mdreals(65, 50),
                            comp = mdreals(115, METHODDATA.rdatalen - 114);
  double slots[2] = {0.0, 0.0};
  slots[phase - 1] = z;
  CsMixOut out;
  out.z = slots;
  int32_t status = 0;
  CSMIXMETHOD(static_cast<int32_t>(y.size()), 6, 0, 0, 3, phase, status, p, t, y,
              CsMixData{fluids, vstart, lstart, comp}, code, out);
  d = out.sr;
  z = slots[phase - 1];
}

void PAIRENT(double t, double p, std::span<const double> y, double& d, double& z, std::span<const int32_t> flags,
             int32_t phase) {
  const auto nc = static_cast<int32_t>(y.size());
  const int32_t nb = nc > 1 ? nc * (nc - 1) / 2 : 1;
  const std::vector<double> k = mdreals(1, nb), par = mdreals(nb + 1, 11 * nc), sqr = mdreals(nb + 1 + 11 * nc, 11 * nc),
                            cbr = mdreals(nb + 1 + 22 * nc, 11 * nc);
  PairOut out;
  out.z = z;
  PAIRMETHOD(y, nc, 3, phase, 0, flags, t, p, PairData{k, par, sqr, cbr}, out);
  // The method refers to the pure ideal gases, its result holds the ideal
  // mixing term; the dispatcher adds that term itself, so it is taken out
  // here to leave the departure from the ideal-gas mixture.
  double mix = 0.0;
  for (std::size_t i = 0; i < y.size(); ++i)
    if (flags[i] != 0 && y[i] > 0.0) mix += y[i] * std::log(y[i]);
  d = out.sr + mix;
  z = out.z;
}

namespace {

// The alternative package's entropy of a method of package number 2 or
// more (true); without the package the entropy is missing.
bool package(int32_t code, int32_t nc, double t, double p, std::span<const double> x, double& s, double& dsdt) {
  if (METHPACKAGE(code) < 2) return false;
  int32_t st = 0;
  addons::ALTSDRIVER(nc, t, p, x, 1, code, 0, s, dsdt, st);
  if (st != 0) s = dsdt = kMissing;
  return true;
}

}  // namespace

void VAPENTROPY(int32_t nc, double t, double p, std::span<const double> x, double& s, double& dsdt, double& z,
                int32_t /*actopt*/, int32_t /*unused*/, int32_t& /*status*/) {
  PMSTATECHECK("VAPENTROPY", t, p, nc, x);
  const MethEntry& e = METHODCODES.vapentr;
  if (!ISUSERMETH(e.code) && METHPACKAGE(e.code) == 0) MDVAPS();
  const Norm n = normalise(nc, x, p);
  if (n.total < 1e-10) {
    s = dsdt = kMissing;
    return;
  }
  dsdt = 0.0;
  const int32_t route = userentropy(e.code, 1, nc, t, p, x, s, dsdt, z);
  if (route == 1) return;
  if (package(e.code, nc, t, p, x, s, dsdt)) return;
  if (e.option == 3 || route == 2) {
    departure_route(1, e.code, nc, t, p, x, n, {}, s, dsdt, z);
    return;
  }
  if (nodata(216, s, dsdt) || nodata(903, s, dsdt)) return;
  const auto m = static_cast<std::size_t>(nc);
  std::vector<double> v216(m), d216(m), v903(m), d903(m);
  XPCALC(216, XPSETNUMBER(216), nc, 0, 0, 0, t, p, RealVec(v216), RealVec(d216));
  XPCALC(903, XPSETNUMBER(903), nc, 0, 0, 0, t, p, RealVec(v903), RealVec(d903));
  s = 0.0;
  for (std::size_t i = 0; i < m; ++i) s += x[i] * (v903[i] / t + v216[i]);
}

void LIQENTROPY(int32_t nc, double t, double p, std::span<const double> x, double& s, double& dsdt, double& z,
                int32_t /*actopt*/, int32_t /*unused*/, std::span<const int32_t> kinds, int32_t& /*status*/) {
  PMSTATECHECK("LIQENTROPY", t, p, nc, x);
  const MethEntry& e = METHODCODES.liqentr;
  if (!ISUSERMETH(e.code) && METHPACKAGE(e.code) == 0) MDLIQS();
  const Norm n = normalise(nc, x, p);
  s = dsdt = 0.0;
  double unused = 0.0;  // a user method's dS/dT is not taken for a liquid
  const int32_t route = userentropy(e.code, 2, nc, t, p, x, s, unused, z);
  if (route == 1) return;
  if (package(e.code, nc, t, p, x, s, unused)) return;
  // A liquid without a water-free part: 0 when it is empty, the entropy of
  // liquid water when it is free water alone.
  if (route != 2 && datamgr::FUZZYCMP(DRYCELLS.dryfrac, 0.0) == 0) {
    const double xw = waterof(n, x);
    if (n.w > 0 && xw > 0.0) s = waterentropy(2, t, p) * xw / n.total;
    return;
  }
  if (e.option == 3 || route == 2) {
    departure_route(2, e.code, nc, t, p, x, n, kinds, s, dsdt, z);
    return;
  }
  if (nodata(kXpLiquidH, s, dsdt)) return;
  s = liquid_solution(nc, t, p, x, n, kinds);
}

}  // namespace propmethods
