// XPSVAP: component entropies from the enthalpy correlations, and their
// sums over a composition (SCOMPRANGE, SCOMPRANGEPK).
#include "propmethods/xpsvap.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "datamgr/workarray.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcomp.h"
#include "propmethods/xpcurrent.h"
#include "simdb/dbfileunits.h"

namespace propmethods {

namespace {

int32_t statetype(int32_t state) {
  if (state == 1) return kXpIdealGasH;
  if (state == 2) return kXpLiquidH;
  return kXpSolidH;
}

// Entries lie one after another, XPCURRENT.width words each, with k and w counted from 1: at width
// 5, word 2 of entry 3 is int3 + 12.
int32_t entryword(int k, int w) { return datamgr::iw(int64_t{XPCURRENT.int3} + int64_t{k - 1} * XPCURRENT.width + w); }
double realword(int32_t r, int j) { return datamgr::dw(int64_t{XPCURRENT.real1} + r + j); }

std::string i4(int32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%4d", static_cast<int>(v));
  return b;
}

[[noreturn]] void nointegral(int32_t form, int32_t n) {
  const int unit = simdb::fileunit(simdb::kFuReport);
  platform::write_record(unit, " ERROR (XPSVAP) -- REQUESTED EQUATION FORM ...." + i4(form));
  platform::write_record(unit, "       NOT YET IMPLEMENTED IN INTEGRATED FORM");
  platform::write_record(unit, "       FOR COMPUTING SOLID ENTROPY");
  platform::write_record(unit, "       CALLED FOR COMPONENT ................... " + i4(n));
  platform::write_record(unit, "       *****     EXECUTION TERMINATED     *****");
  platform::stop(15, "XPSVAP: EQUATION FORM" + i4(form) + " HAS NO INTEGRATED FORM (COMPONENT" + i4(n) + ")");
}

// A table's entropy and its derivative at t (K): the slopes of the grid
// intervals integrated against 1/T, the first slope from 5/9 K, the last
// one beyond the last grid point.
void table(int32_t desc, int32_t r, double t, double& s, double& ds) {
  // The descriptor packs the grid's offset and its point count: 12007 is offset 12 with 7 points.
  const int32_t g = desc / 1000, npts = desc % 1000;
  const auto grid = [&](int i) { return realword(g, i); };
  const auto value = [&](int i) { return realword(r, XPCURRENT.coefoff + i); };
  s = 0.0;
  ds = 0.0;
  if (npts < 2) return;
  const auto slope = [&](int j) { return (value(j) - value(j - 1)) / (grid(j) - grid(j - 1)); };
  // Past the last grid point no interval matches, so last stays npts and the final slope runs on
  // to t.
  int last = npts;
  for (int j = 2; j <= npts; ++j) {
    if (t <= grid(j)) {
      last = j;
      break;
    }
  }
  // With grid 300, 400, 500 and t = 450, last is 3 and s is slope(2) ln(400 / (5/9)) + slope(3)
  // ln(450 / 400).
  s = slope(2) * std::log((last == 2 ? t : grid(2)) / kEntropyBase);
  for (int j = 3; j <= last; ++j) s += slope(j) * std::log((j == last ? t : grid(j)) / grid(j - 1));
  ds = slope(last) / t;
}

}  // namespace

void XPSVAP(std::span<const int32_t>, int32_t state, int32_t first, int32_t last, int32_t, double t, double p,
            int32_t ifdrv, const RealVec& s, const RealVec& ds) {
  const int32_t type = statetype(state), set = XPSETNUMBER(type);
  int32_t found = 0;
  XPFIND(type, set, found);
  if (found == 0) {
    datamgr::msgint(1) = type;
    datamgr::MSGABORT(1990002100, " ");
  }
  XPTEMPCHECK(type, t);
  const double theta0 = kEntropyBase;
  // Both counts are cut to the length of the stored words, and a width of 0 gives no entries
  // instead of a division by zero.
  const int32_t entries = XPCURRENT.width > 0 ? std::min(XPCURRENT.entries, XPCURRENT.int3len / XPCURRENT.width) : 0;
  const int32_t listlen = std::min(XPCURRENT.listlen, XPCURRENT.int2len);
  XpForm f;
  for (int k = 1; k <= entries && k <= listlen; ++k) {
    const int32_t n = datamgr::iw(int64_t{XPCURRENT.int2} + k);
    const int32_t code = entryword(k, 1);
    if (n < first || n > last || code <= 1000000) continue;
    const auto pos = static_cast<std::size_t>(n - first);
    if (pos >= s.size() || (ifdrv > 0 && pos >= ds.size())) continue;
    // The code is form x 1000000 + itempc x 1000 + itempu: 35001002 is form 35, itempc 1, itempu
    // 2.
    f.ideqn = code / 1000000;
    f.itempc = code / 1000 % 1000;
    f.itempu = code % 1000;
    const XpTemp u = XPTCONV(f.itempc, f.itempu);
    // tu is T in the entry's unit and theta its kelvin value again: for Fahrenheit, 300 K gives tu
    // = 80.33 and theta = 300.
    const double tu = u.a3 * t + u.a4, theta = u.a1 * tu + u.a2;
    const int32_t basis = entryword(k, 2), nw = entryword(k, 4), r = entryword(k, 5);
    f.logbas = std::max(basis / 1000000 % 1000, 1);
    // A mass-basis entry gives entropies per unit mass: the whole of them,
    // the parts beyond the limits included, is carried to the mole.
    const double mw = basis / 1000 % 1000 == 2 ? compconst(kCompMw, n) : 1.0;
    f.cvf = realword(r, 1);
    const bool table800 = f.ideqn >= 800 && f.ideqn <= 899;
    // For a table, word 4 is the packed grid descriptor, not a coefficient count, so this branch
    // must come before the clamp below.
    if (table800) {
      double st = 0.0, dst = 0.0;
      table(nw, r, t, st, dst);
      s.set(pos, st * f.cvf * mw);
      if (ifdrv > 0) ds.set(pos, dst * f.cvf * mw);
      continue;
    }
    f.tmin = realword(r, 4);
    f.tmax = realword(r, 5);
    f.n = std::clamp(nw, 0, kXpMaxCoef);
    // f is reused from entry to entry, and form 17, for one, reads coefficient 6 whatever n is, so
    // old values must go.
    f.c.fill(0.0);
    for (int j = 1; j <= f.n; ++j) f.c[static_cast<std::size_t>(j - 1)] = realword(r, XPCURRENT.coefoff + j);
    f.tc = compconst(kCompTc, n);
    f.pc = compconst(kCompPc, n);
    f.tb = compconst(kCompTb, n);

    // Below the lower limit: the heat capacity at TMIN from 5/9 K.
    double lower = 0.0, tl = u.a3 * theta0 + u.a4, fixed = 0.0;
    bool passed = false;
    // A TMIN that is missing or lies under 5/9 K is ignored, and the integral then starts at 5/9 K
    // in the entry's unit.
    if (f.tmin > kXpMissing && u.a1 * f.tmin + u.a2 >= theta0) {
      const double cmin = realword(r, 7);
      // With TMIN = 200 K and T = 100 K the entropy is cmin ln(100 / (5/9)) = cmin ln 180, about
      // 5.19 cmin.
      if (tu <= f.tmin) {
        s.set(pos, cmin * std::log(theta / theta0) * mw);
        if (ifdrv > 0) ds.set(pos, cmin / theta * mw);
        continue;
      }
      lower = cmin * std::log((u.a1 * f.tmin + u.a2) / theta0);
      tl = f.tmin;
    }
    double value = lower;
    // Skipped when T is at or below 5/9 K and no TMIN applies; the entropy is then 0.
    if (tu > tl) {
      double tupper = tu;
      if (f.tmax > kXpMissing && tu > f.tmax) {
        const double cmax = realword(r, 9);
        value += cmax * std::log(theta / (u.a1 * f.tmax + u.a2));
        fixed = cmax / theta;
        passed = true;
        tupper = f.tmax;
      }
      double integral = 0.0;
      if (!XPINTEG(f, tl, tupper, integral)) nointegral(f.ideqn, n);
      // XPINTEG works in the entry's unit, so its result takes cvf / a1; the stored heat
      // capacities go in as they are.
      value += integral * f.cvf / u.a1;
    }
    s.set(pos, value * mw);
    if (ifdrv <= 0) continue;
    // The slope dS/dT is Cp / T, with Cp held at cmax beyond TMAX and otherwise taken from
    // XPCALC's derivative at theta.
    if (passed) {
      ds.set(pos, fixed * mw);
    } else {
      std::array<double, 1> v{}, dv{};
      XPCALC(type, set, 1, n, 1, 0, theta, p, std::span(v), std::span(dv));
      ds.set(pos, dv[0] / theta);
    }
  }
}

void SCOMPRANGE(int32_t first, int32_t last, double t, double p, std::span<const double> x, double& s, double& ds,
                int32_t ifdrv, std::span<const int32_t> kinds, int32_t state) {
  s = 0.0;
  ds = 0.0;
  const int32_t m = last - first + 1;
  if (m < 1) return;
  // Tested first because XPSVAP ends the run when the data set is not found.
  if (!XPHASDATA(statetype(state))) {
    s = ds = kXpMissingValue;  // no enthalpy data of the state to integrate
    return;
  }
  // The zeros matter: XPSVAP leaves components without a correlation unwritten, and they then add
  // nothing to the sums.
  std::vector<double> a1(static_cast<std::size_t>(m), 0.0), a2(static_cast<std::size_t>(m), 0.0);
  XPSVAP(kinds, state, first, last, first == last ? first : 0, t, p, ifdrv, a1, a2);
  for (std::size_t k = 0; k < a1.size(); ++k) {
    s += x[k] * a1[k];
    ds += x[k] * a2[k];
  }
}

void SCOMPRANGEPK(int32_t first, int32_t last, double t, double p, std::span<const double> x, double& s,
                  double& ds, int32_t ifdrv, std::span<const int32_t> kinds, int32_t state) {
  // A local takes the derivative, so ds is 0 without ifdrv even where SCOMPRANGE reports the
  // missing value.
  double dsum = 0.0;
  SCOMPRANGE(first, last, t, p, x, s, dsum, ifdrv, kinds, state);
  ds = ifdrv >= 1 ? dsum : 0.0;
}

}  // namespace propmethods
